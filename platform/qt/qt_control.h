// QtControl: one control of a QtWindow: its description, the widget or menu action that shows
// it, its binding and the state the window keeps for it.
//
// Invariants: a control has a widget, an action (menus and items) or neither (tabs are pages
// of their sheet's widget, separators have no command); `tab` is the index of the nearest
// enclosing tab, whose page decides whether the control is shown; `enabled` and `hidden` are
// what the procedure asked, whatever blocks the window as a whole.
#pragma once

#include <QAction>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "platform/qt/picture_text.h"
#include "runtime/window_description.h"

namespace rt::qt {

class InputValidator;

struct QtControl {
    explicit QtControl(const ControlDescription& described)
        : description(described), picture(described.picture) {}

    ControlDescription description;
    PictureText picture;
    QPointer<QWidget> widget;
    QPointer<QAction> action;
    InputValidator* validator = nullptr;  // entries; owned by the widget
    int binding = -1;                     // index into the window's bindings
    int tab = -1;                         // index of the enclosing tab control
    bool enabled = true;
    bool hidden = false;
    bool dirty = false;  // typed into since it was last shown or accepted
    // A spin: the number refused, which contents() answers until the spin is shown again, so
    // that the procedure sees what was typed although the spin shows its value once more.
    QString refused;
};

}  // namespace rt::qt
