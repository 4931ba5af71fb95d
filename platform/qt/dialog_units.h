// DialogUnits: the measure of a window's layout. One horizontal unit is a quarter of the
// window font's average character width, one vertical unit an eighth of its character height,
// so a description keeps its proportions whatever font the platform substitutes.
#pragma once

#include <QFont>
#include <QRect>

#include "runtime/geometry.h"

namespace rt::qt {

class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    int toUnitsX(int pixels) const;
    int toUnitsY(int pixels) const;

    QRect toPixels(Rect rect) const;
    Rect toUnits(const QRect& rect) const;

private:
    int m_charWidth;   // average character width, pixels
    int m_charHeight;  // character height, pixels
};

}  // namespace rt::qt
