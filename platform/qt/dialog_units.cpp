// Converting between dialog units and pixels, rounding to the nearest pixel or unit.
#include "platform/qt/dialog_units.h"

#include <QFontMetrics>
#include <algorithm>

namespace rt::qt {

namespace {

// Integer division cuts toward zero, so half the denominator is added first and negatives are
// mirrored: 5 units at a character width of 6 give (30 + 2) / 4 = 8, and -5 units give -8. The
// product is 64-bit so that it cannot overflow.
int scale(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : -((-product + half) / denominator));
}

}  // namespace

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    // At least 1, because the conversions to units divide by these measures.
    m_charWidth = std::max(1, metrics.averageCharWidth());
    m_charHeight = std::max(1, metrics.height());
}

int DialogUnits::toPixelsX(int units) const {
    return scale(units, m_charWidth, 4);
}
int DialogUnits::toPixelsY(int units) const {
    return scale(units, m_charHeight, 8);
}
int DialogUnits::toUnitsX(int pixels) const {
    return scale(pixels, 4, m_charWidth);
}
int DialogUnits::toUnitsY(int pixels) const {
    return scale(pixels, 8, m_charHeight);
}

// Position and size are rounded separately: at a character width of 6, x 1 and width 1 become 2
// and 2, though 2 units alone are 3 pixels.
QRect DialogUnits::toPixels(Rect rect) const {
    return QRect(toPixelsX(rect.x), toPixelsY(rect.y), toPixelsX(rect.width),
                 toPixelsY(rect.height));
}

Rect DialogUnits::toUnits(const QRect& rect) const {
    return Rect{toUnitsX(rect.x()), toUnitsY(rect.y()), toUnitsX(rect.width()),
                toUnitsY(rect.height())};
}

}  // namespace rt::qt
