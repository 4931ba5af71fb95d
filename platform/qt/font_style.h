// Fonts and colours of descriptions as Qt fonts and palettes. A font names its parts; an absent
// part is inherited (a control from its window, a window from the application's default
// font). A family the platform lacks, such as "MS Sans Serif", becomes its sans serif.
#pragma once

#include <QColor>
#include <QFont>
#include <QWidget>

#include "runtime/window_description.h"

namespace rt::qt {

QFont resolveFont(const Font& font, const QFont& inherited);

QColor toColor(Rgb rgb);

// Gives the widget its font, its text colour (the control's, else the window's) and its
// background colour.
void styleWidget(QWidget& widget, const ControlDescription& control, const QFont& windowFont,
                 const Font& windowDescriptionFont);

}  // namespace rt::qt
