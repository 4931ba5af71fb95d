// ControlBuilder: makes the widget of one control kind in the window's font and places it at
// its dialog-unit rectangle. An absent width or height is taken from the widget's own size
// for its text (prompts, strings, buttons) or from its picture's width (entries).
// Menus, items, tabs and report bands are not widgets and are built by the window.
#pragma once

#include <QFont>
#include <QPoint>
#include <QWidget>

#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_control.h"
#include "runtime/window_description.h"

namespace rt::qt {

class ControlBuilder {
public:
    ControlBuilder(const QFont& windowFont, const Font& windowDescriptionFont,
                   const DialogUnits& units)
        : m_font(windowFont), m_described(windowDescriptionFont), m_units(units) {}

    // The control's widget, a child of `parent`; null for kinds that are no widget.
    QWidget* build(const QtControl& control, QWidget* parent) const;
    // Sets the widget's geometry: its rectangle in dialog units, sized where absent.
    void place(QWidget& widget, const QtControl& control) const;

private:
    QWidget* create(const QtControl& control, QWidget* parent) const;

    QFont m_font;
    Font m_described;
    DialogUnits m_units;
};

}  // namespace rt::qt
