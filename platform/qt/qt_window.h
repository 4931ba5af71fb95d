// QtWindow: one open window as real widgets: an application frame (main window with an MDI
// area, menu bar and status bar), a document window (an MDI subwindow of the frame) or a
// dialog (a top-level window above the frame).
//
// Invariants:
//  - Qt signals and events only push events into the window's EventQueue; nothing here
//    resumes a procedure.
//  - Controls lie on the window's client area at their dialog-unit rectangles, tab and group
//    contents included (a tab's controls are shown only while their tab is the current one,
//    and selecting one brings its tab forward); tool-bar controls lie on the tool bar. A
//    window's tool bar lies above the area that its other controls (run-time ones too) are
//    placed in; geometry(0) counts it in.
//  - The description's controls come first in the control list, run-time controls after them;
//    a destroyed run-time control leaves a free slot (field 0, no widget) for the next one.
//  - While a window it owns is open, the window takes no input: its widgets are disabled and
//    its close box is ignored; every other window stays usable.
//  - Once the widgets were destroyed from outside (the frame closed), every operation is a
//    no-op, contents() answers an empty text and the procedure's accept() ends.
//  - An unknown field number throws std::invalid_argument, as in the headless window.
//
// The class spreads over three files:
//   qt_window.cpp        its life, looking controls up, the WindowPeer operations (values,
//                        focus, state, geometry, tabs, timer, alert keys, run-time controls,
//                        images, status bar, minimum width) and blocking by what it owns
//   qt_window_build.cpp  the widgets built from the description: frame, subwindow or dialog,
//                        menus, status bar and controls, and the window's first place
//   qt_window_input.cpp  the user's input turned into events: focus, typed text written back,
//                        keys, the mouse, the default button and standard actions
#pragma once

#include <QEvent>
#include <QFont>
#include <QMdiSubWindow>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <string>
#include <utility>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "platform/qt/list_control.h"
#include "platform/qt/qt_control.h"
#include "runtime/alert_keys.h"
#include "runtime/binding.h"
#include "runtime/event.h"
#include "runtime/event_queue.h"
#include "runtime/window_description.h"
#include "runtime/window_peer.h"

class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTabWidget;

namespace rt::qt {

class FrameWindow;
class ImageControl;
class QtWindowSystem;

class QtWindow : public QObject, public WindowPeer {
public:
    QtWindow(QtWindowSystem& system, const WindowDescription& description,
             std::vector<Binding> bindings, QtWindow* owner, EventQueue& events);
    QtWindow(const QtWindow&) = delete;
    QtWindow& operator=(const QtWindow&) = delete;
    ~QtWindow() override;

    // WindowPeer.
    void display(int field) override;
    void change(int field, const std::string& value) override;
    std::string contents(int field) const override;
    void update(int field) override;
    void select(int field) override;
    int focus() const override { return m_focus; }
    void setEnabled(int field, bool enabled) override;
    bool enabled(int field) const override;
    void setHidden(int field, bool hidden) override;
    bool hidden(int field) const override;
    void setText(int field, const std::string& text) override;
    Rect geometry(int field) const override;
    void setGeometry(int field, Rect rect) override;
    void setTimer(int hundredths) override;
    void addAlertKey(int field, int key) override;
    ListControl& list(int field) override;
    void createControl(const ControlDescription& control) override;
    void destroyControl(int field) override;
    Size imageSize(int field) const override;
    void setImageSize(int field, Size size) override;
    void setScrollBars(int field, bool horizontal, bool vertical) override;
    void setStatusText(int section, const std::string& text) override;
    // The text of a status-bar section, 1-based; empty when the window has no such section.
    std::string statusText(int section) const override;
    void setRange(int field, int low, int high) override;
    void setMinimumWidth(int width) override;
    // PlacedWindow: the window's rect is its client area in dialog units, placed in its parent
    // (the frame's MDI area for document windows, the screen otherwise).
    Rect rect() const override { return geometry(0); }
    void setRect(const Rect& rect) override { setGeometry(0, rect); }
    Rect normalRect() const override;
    bool isMaximised() const override;
    void setMaximised(bool maximised) override;
    bool isMinimised() const override;
    bool isResizable() const override { return m_resizable; }

    // Blocks the window's input until the widget (a message box of its procedure) is gone.
    void blockWhileOpen(QWidget* box);

    // Inspection, for the window system and tests.
    const std::string& label() const noexcept { return m_label; }
    bool gone() const noexcept { return m_gone; }
    bool isFrame() const noexcept { return m_frame != nullptr; }
    FrameWindow* frame() const noexcept { return m_frame; }
    QWidget* topWidget() const { return m_top; }
    QWidget* client() const { return m_client; }
    QWidget* widget(int field) const;
    // Where the window is: see geometry(0).
    QPoint place() const;
    QAction* action(int field) const;
    // Shows a control's or menu item's message in the first section of the status bar: this
    // window's, or the frame's for a window without one.
    void showStatusMessage(const std::string& message);
    const DialogUnits& units() const noexcept { return m_units; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildFrame(const WindowDescription& description);
    void buildWindow(const WindowDescription& description);
    void buildStatusBar(QStatusBar& bar, const std::vector<int>& widths);
    void buildControls(const WindowDescription& description);
    void buildMenuEntry(int index, QMenuBar* bar, std::vector<QMenu*>& menus);
    void connectControl(int index);
    void placeWindow(const WindowDescription& description, QSize clientSize);
    void finishControls();
    void setWindowIcon(const std::string& name);
    // The client area between menu bar and status bar in pixels: the tool bar and the area
    // below it.
    QSize clientAreaSize() const;
    int toolBarHeight() const;
    ImageControl& image(int field) const;

    QtControl& control(int field);
    const QtControl& control(int field) const;
    int indexOf(int field) const;
    // The field of the control a widget belongs to; 0 for the window itself.
    int fieldOf(const QObject* object) const;
    void show(QtControl& c, const std::string& value);
    // The sheet of a tab control, and the tab's page on it, from 0.
    QTabWidget* sheetOf(int tab) const;
    int pageOf(int tab) const;
    bool onCurrentTab(const QtControl& c) const;
    // Puts the tab that a control lies on in front, so that the control can take the focus.
    void bringTabForward(const QtControl& c);
    void updateVisibility(QtControl& c);
    void showTab(int sheetIndex);
    // The user changed a sheet's tab: a control of the tab going behind gives up the focus.
    void leaveHiddenTab(int sheetIndex);

    void post(EventKind kind, int field = 0, int key = 0);
    void requestClose();
    void focusChanged(QWidget* now);
    void commit(QtControl& c);
    void commitFocused();
    bool pressDefault();
    void runAction(StandardAction action);
    void fillWindowList(QMenu& menu);
    bool handleKey(QObject* watched, const QKeyEvent& key);
    bool handleMouse(QObject* watched, const QMouseEvent& mouse);
    // The user moved a list's highlight, or right-clicked the list.
    void reportHighlight(QtControl& list);

    // Records the window's placement while it is in the normal state.
    void rememberNormalPlace();
    void block(bool blocked);
    void releaseOwner();
    void widgetsGone();

    QtWindowSystem& m_system;
    EventQueue& m_events;
    QtWindow* m_owner;
    std::string m_label;
    std::vector<Binding> m_bindings;
    QFont m_font;
    DialogUnits m_units;
    Font m_describedFont;
    std::vector<QtControl> m_controls;
    std::size_t m_described = 0;  // how many of m_controls the description made
    AlertKeys m_alertKeys;

    QPointer<QWidget> m_top;   // what is deleted with the window: frame, subwindow or dialog
    QPointer<QWidget> m_root;  // the window's own widget (the frame, or inside the subwindow)
    QWidget* m_client = nullptr;
    QWidget* m_toolBar = nullptr;  // above the client area; not on the frame
    FrameWindow* m_frame = nullptr;
    QMenuBar* m_menuBar = nullptr;
    std::vector<QLabel*> m_sections;

    // The normal state's placement as rect() measures it, in pixels, kept up to date while
    // the window is in that state: Qt keeps no normal geometry for a document window, and a
    // top-level window's would not say where its frame is.
    QRect m_normal;

    QTimer m_timer;
    int m_focus = 0;
    int m_modalChildren = 0;
    bool m_resizable;
    bool m_filling = false;  // the program, not the user, is changing widgets
    bool m_shown = false;
    bool m_gone = false;
};

}  // namespace rt::qt
