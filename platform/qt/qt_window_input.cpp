// Turning the user's input into events: focus, keys, mouse and standard actions.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/qt/control_builder.h"
#include "platform/qt/control_values.h"
#include "platform/qt/edit_actions.h"
#include "platform/qt/font_style.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/image_control.h"
#include "platform/qt/input_validator.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/list_control.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "platform/qt/spin_control.h"
#include "platform/qt/window_widget.h"
#include "runtime/key_codes.h"
namespace rt::qt {

void QtWindow::post(EventKind kind, int field, int key) {
    if (!m_gone) m_events.push({kind, field, key});
}

void QtWindow::requestClose() {
    if (m_modalChildren == 0) post(EventKind::CloseWindow);
}

void QtWindow::focusChanged(QWidget* now) {
    if (m_gone || !now || m_filling) return;
    const int field = fieldOf(now);
    if (field == 0 || field == m_focus) return;
    m_focus = field;
    post(EventKind::Selected, field);
    showStatusMessage(control(field).description.message);
}

// A number typed into a spin beyond its range is refused: nothing is written back, and the
// procedure decides what the spin holds.
void QtWindow::commit(QtControl& c) {
    if (m_gone || !c.dirty) return;
    c.dirty = false;
    if (auto* spin = qobject_cast<SpinControl*>(c.widget); spin && spin->typedOutOfRange()) {
        c.refused = spin->text();
        post(EventKind::Rejected, c.description.field);
        return;
    }
    if (c.binding >= 0) {
        const QString text = controlText(c);
        const std::optional<std::string> value =
            c.description.kind == ControlKind::Entry ? c.picture.read(text) : toWindows1252(text);
        if (!value) {
            post(EventKind::Rejected, c.description.field);
            return;
        }
        m_bindings[c.binding].write(*value);
    }
    post(EventKind::Accepted, c.description.field);
}

// A button pressed without taking the focus (by Enter or its hot key) still comes after the
// text of the control that has the focus, as a click does.
void QtWindow::commitFocused() {
    if (const int focused = indexOf(m_focus); focused >= 0) commit(m_controls[focused]);
}

bool QtWindow::pressDefault() {
    auto isDefault = [](const QtControl& c) {
        return c.description.isDefault && c.enabled && !c.hidden;
    };
    auto button = std::find_if(m_controls.begin(), m_controls.end(), isDefault);
    if (button == m_controls.end()) return false;
    commitFocused();
    post(EventKind::Accepted, button->description.field);
    return true;
}

void QtWindow::runAction(StandardAction action) {
    QtWindow* frameWindow = m_system.frameWindow();
    switch (action) {
        case StandardAction::Close:
            requestClose();
            break;
        case StandardAction::Cut:
        case StandardAction::Copy:
        case StandardAction::Paste:
            editFocusedControl(action);
            break;
        case StandardAction::Tile:
        case StandardAction::Cascade:
        case StandardAction::ArrangeIcons:
            if (frameWindow) frameWindow->frame()->arrange(action);
            break;
        case StandardAction::PrintSetup:
            m_system.showPrintSetup();
            break;
        case StandardAction::WindowList:
        case StandardAction::None:
            break;
    }
}

void QtWindow::fillWindowList(QMenu& menu) {
    if (QtWindow* frameWindow = m_system.frameWindow()) frameWindow->frame()->listWindows(menu);
}

bool QtWindow::handleKey(QObject* watched, const QKeyEvent& key) {
    const int code = keyCodeOf(key);
    if (code == 0) return false;
    m_system.setKeyCode(code);
    const int field = fieldOf(watched);
    if (m_alertKeys.alerts(field, code)) {
        post(EventKind::AlertKey, field, code);
        return true;
    }
    if (field != 0) {
        const QtControl& c = control(field);
        const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (c.description.kind == ControlKind::List && c.description.pageLoaded && plain &&
            reportedByPageLoadedList(code)) {
            post(EventKind::AlertKey, field, code);
            return true;
        }
        if (c.description.kind == ControlKind::Text && !c.description.readOnly) return false;
        // Enter ends the typing into a spin. A number out of range is refused and put back,
        // and Enter goes no further: no default button is pressed on a refused number.
        if (code == key::Enter && c.description.kind == ControlKind::Spin) {
            QtControl& typedInto = m_controls[indexOf(field)];
            commit(typedInto);
            auto* spin = qobject_cast<SpinControl*>(typedInto.widget);
            if (spin && spin->putBackValue()) return true;
        }
    }
    return code == key::Enter && pressDefault();
}

// A press or double click of a mouse button on the window sets the last key code to the
// button's. A registered alert key is reported instead of the click's own action: the event
// goes no further, so a button is not pressed, a list's highlight does not move and a tab
// stays where it was. A right click on a list's rows highlights the row under the mouse, if
// there is one, and reports NewSelection even when nothing moved (the list is empty, or the
// row was highlighted already), so that every right click reaches the list's procedure.
bool QtWindow::handleMouse(QObject* watched, const QMouseEvent& mouse) {
    const int code = mouseCodeOf(mouse);
    auto* widget = qobject_cast<QWidget*>(watched);
    // A press on the subwindow's frame is no click on the window, and one on a disabled
    // control is not that control's (Qt passes it on to the parent).
    if (code == 0 || !widget || !widget->isEnabled() || !m_root->isAncestorOf(widget)) return false;
    const int field = fieldOf(watched);
    // An image's scroll bars scroll it: only the picture's area is the image's to click.
    if (auto* image = field != 0 ? qobject_cast<ImageControl*>(control(field).widget) : nullptr;
        image && !image->isPictureArea(widget))
        return false;
    m_system.setKeyCode(code);
    if (m_alertKeys.alerts(field, code)) {
        post(EventKind::AlertKey, field, code);
        return true;
    }
    if (code != key::MouseRight || field == 0) return false;
    QtControl& c = control(field);
    auto* list = dynamic_cast<ListControl*>(c.widget.data());
    if (!list || !list->view().isAncestorOf(widget)) return false;
    if (const int line = list->lineAt(mouse.globalPosition().toPoint()); line > 0)
        list->setSelectedLine(line);
    reportHighlight(c);
    return true;
}

void QtWindow::reportHighlight(QtControl& list) {
    if (list.binding >= 0)
        m_bindings[list.binding].write(
            std::to_string(dynamic_cast<ListControl&>(*list.widget).selectedLine()));
    post(EventKind::NewSelection, list.description.field);
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_gone) return false;
    switch (event->type()) {
        case QEvent::KeyPress:
            return handleKey(watched, static_cast<const QKeyEvent&>(*event));
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return handleMouse(watched, static_cast<const QMouseEvent&>(*event));
        case QEvent::FocusOut:
            if (const int field = fieldOf(watched); field != 0) commit(control(field));
            return false;
        case QEvent::Show:
            if (watched == m_root) m_shown = true;
            return false;
        case QEvent::Move:
            if (watched == m_top) rememberNormalPlace();
            return false;
        case QEvent::Resize:
            if (watched == m_top || watched == m_client) rememberNormalPlace();
            if (watched == m_root && m_shown) post(EventKind::Sized);
            return false;
        case QEvent::WindowActivate:
            if (watched == m_top && m_top->isWindow()) post(EventKind::GainFocus);
            return false;
        default:
            return false;
    }
}

}  // namespace rt::qt
