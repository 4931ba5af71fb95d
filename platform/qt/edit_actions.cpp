// Cut, copy and paste on the focused edit control.
#include "platform/qt/edit_actions.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace rt::qt {

namespace {

// A template because QLineEdit and QPlainTextEdit offer the same three calls but share no base
// class that declares them.
template <typename Edit>
void edit(Edit& control, StandardAction action) {
    if (action == StandardAction::Cut) control.cut();
    if (action == StandardAction::Copy) control.copy();
    if (action == StandardAction::Paste) control.paste();
}

}  // namespace

// Without a focused widget the pointer is null and both casts give null. A widget is never both
// classes, so the action runs at most once.
void editFocusedControl(StandardAction action) {
    QWidget* focused = QApplication::focusWidget();
    if (auto* entry = qobject_cast<QLineEdit*>(focused)) edit(*entry, action);
    if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) edit(*text, action);
}

}  // namespace rt::qt
