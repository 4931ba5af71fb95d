// Resolving description fonts and colours.
#include "platform/qt/font_style.h"

#include <QFontDatabase>
#include <QPalette>

#include "platform/qt/qt_text.h"

namespace rt::qt {

// Works on a copy of the inherited font and changes only the parts that are named; a size or
// weight of 0 counts as absent.
QFont resolveFont(const Font& font, const QFont& inherited) {
    QFont resolved = inherited;
    if (!font.name.empty()) {
        const QString family = fromWindows1252(font.name);
        if (QFontDatabase::families().contains(family, Qt::CaseInsensitive)) {
            resolved.setFamily(family);
        } else {
            // An unknown family becomes the system's general font, not the inherited family.
            resolved.setFamily(QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
            resolved.setStyleHint(QFont::SansSerif);
        }
    }
    if (font.points > 0) resolved.setPointSize(font.points);
    // Weights are reduced to two: 700 and above is bold, 1 to 699 normal.
    if (font.weight > 0) resolved.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
    return resolved;
}

QColor toColor(Rgb rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

void styleWidget(QWidget& widget, const ControlDescription& control, const QFont& windowFont,
                 const Font& windowDescriptionFont) {
    widget.setFont(resolveFont(control.font, windowFont));
    const std::optional<Rgb> colour =
        control.font.colour ? control.font.colour : windowDescriptionFont.colour;
    // Starts from the widget's own palette, so colours set when it was made, such as a box's
    // black, survive where none is described.
    QPalette palette = widget.palette();
    if (colour) {
        // Labels draw with WindowText, edits and lists with Text, and buttons with ButtonText, so
        // all three are set.
        palette.setColor(QPalette::WindowText, toColor(*colour));
        palette.setColor(QPalette::Text, toColor(*colour));
        palette.setColor(QPalette::ButtonText, toColor(*colour));
    }
    if (control.background && !control.transparent) {
        palette.setColor(QPalette::Window, toColor(*control.background));
        palette.setColor(QPalette::Base, toColor(*control.background));
        // A child widget does not fill its Window colour by itself; without this the background
        // would not show on a label.
        widget.setAutoFillBackground(true);
    }
    widget.setPalette(palette);
}

}  // namespace rt::qt
