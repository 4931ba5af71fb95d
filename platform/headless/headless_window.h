// HeadlessWindow: one window in memory. Its controls hold their text, focus, enabled and
// hidden state and geometry; bound controls read and write the procedure's variables. A list
// control holds a HeadlessList, and its text is its highlighted line ("0" for none). A sheet's
// text is the number of the tab in front, from 1; showing a number it has no tab for leaves
// the tab where it was. Selecting a control that lies on a tab brings that tab forward,
// writing the sheet's variable, with no event (only the user's choice of a tab is reported).
//
// The script side plays the user. Input is refused (the call answers false and changes
// nothing) while the window is blocked by a modal window it owns, after it was destroyed, or
// when the control, or the menu or group holding it, is disabled, or the control is hidden.
// Destroying a window from outside destroys the windows it owns first, then ends its
// procedure's wait with the empty event.
//
// geometry(0) is the client area; the window has no screen, so a window described without a
// size (one that opens maximised) is 0 x 0 until the script resizes it. Controls made at run time
// lie below the tool bar at their description's position. An image control loads the page image
// file (headless_page.h) its text names: its natural size is the page's at 20 thousandths of an
// inch per dialog unit (a letter page of 8500 x 11000 is 425 x 550), {0, 0} for any other file.
// A spin holds a number within its range: a number typed beyond it, or text that is no number,
// stays shown, is written nowhere and gives Rejected.
//
// The class spreads over three files:
//   headless_window.cpp           its life, looking controls up, the WindowPeer operations
//                                 (values, focus, tabs, state, geometry, timer, alert keys) and
//                                 its destruction with the windows it owns
//   headless_window_input.cpp     the script side that plays the user: typing, buttons, keys,
//                                 the mouse, highlights, tabs, the close box and resizing
//   headless_window_run_time.cpp  what the procedure changes while it runs: run-time controls,
//                                 images, scroll bars, status sections, spin ranges and the
//                                 minimum width
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_list.h"
#include "runtime/alert_keys.h"
#include "runtime/binding.h"
#include "runtime/event.h"
#include "runtime/event_queue.h"
#include "runtime/key_codes.h"
#include "runtime/window_description.h"
#include "runtime/window_peer.h"

namespace rt::headless {

class HeadlessWindowSystem;

class HeadlessWindow : public WindowPeer {
public:
    HeadlessWindow(HeadlessWindowSystem& system, const WindowDescription& description,
                   std::vector<Binding> bindings, HeadlessWindow* owner, EventQueue& events);
    HeadlessWindow(const HeadlessWindow&) = delete;
    HeadlessWindow& operator=(const HeadlessWindow&) = delete;
    ~HeadlessWindow() override;

    // WindowPeer. An unknown field number throws std::invalid_argument: a procedure naming a
    // control its window does not have is a fault the tests must see.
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
    HeadlessList& list(int field) override;
    void createControl(const ControlDescription& control) override;
    void destroyControl(int field) override;
    Size imageSize(int field) const override;
    void setImageSize(int field, Size size) override;
    void setScrollBars(int field, bool horizontal, bool vertical) override;
    void setStatusText(int section, const std::string& text) override;
    std::string statusText(int section) const override;
    void setRange(int field, int low, int high) override;
    void setMinimumWidth(int width) override;
    // The window keeps its normal rect while maximised or minimised: it has no screen to fill.
    Rect rect() const override { return m_rect; }
    void setRect(const Rect& rect) override { m_rect = rect; }
    Rect normalRect() const override { return m_rect; }
    bool isMaximised() const override { return m_maximised; }
    void setMaximised(bool maximised) override { m_maximised = maximised; }
    bool isMinimised() const override { return m_minimised; }
    bool isResizable() const override { return m_resizable; }

    // The user: types into a control and leaves it (written back, Accepted; a spin whose number
    // changed gives NewSelection first). A read-only control takes no typing: false, as when
    // the control takes no input.
    bool type(int field, const std::string& text);
    // The user types into a control and stays in it: the focus moves there, the text shows,
    // nothing is written back and no event follows until the control is left. Refused, as
    // type(), by a read-only control.
    bool edit(int field, const std::string& text);
    // Clicks a button or chooses a menu item (Accepted; one with the standard close action
    // closes the window instead, CloseWindow).
    bool press(int field);
    // Moves the focus to a control (Selected when the focus changes).
    bool click(int field);
    // Presses a key in a control, without Alt: a registered alert key of the control or the
    // window gives AlertKey, and so does a key a page-loaded list reports of its own (typed
    // characters but the space); a control's hot key presses it; Enter otherwise presses the
    // default button, except in a text the user can type into, where it starts a new line.
    // Sets the last key code.
    bool pressKey(int field, int key);
    // Types one character in a control: pressKey() with the character's key code.
    bool typeCharacter(int field, char character);
    // Moves a list's highlight to a row (NewSelection); refused for a line that is not a row.
    bool highlight(int field, int line);
    // Clicks a control with a mouse button, named by its key code (key::MouseLeft,
    // key::MouseRight or key::MouseLeftDouble); `item` is the list's row or the sheet's tab
    // under the mouse, 0 for none, and one the control does not have refuses the click. As on
    // screen: an entry, text, button, list or spin takes the focus; the last key code becomes
    // the button's; a registered alert key gives AlertKey instead of the click's action.
    // Otherwise a left click presses a button (Accepted), highlights a list's row (NewSelection
    // when the highlight moves) or brings a sheet's tab forward (TabChanging, NewSelection when
    // it was behind); a right click on a list highlights the row under the mouse, if any, and
    // gives NewSelection in every case. A double click is a left click, then a second one that
    // presses a button again or, on a list's row, accepts the list (Accepted).
    bool clickMouse(int field, int button, int item = 0);
    // Chooses tab 1..n of a sheet: a left click on it.
    bool chooseTab(int sheet, int tab) { return clickMouse(sheet, key::MouseLeft, tab); }
    // Minimises the window or returns it to its normal or maximised state.
    void setMinimised(bool minimised) { m_minimised = minimised; }
    // Clicks the close box (CloseWindow).
    bool closeBox();
    // Resizes the window (Sized), no narrower than its minimum width.
    bool resize(int width, int height);
    // Any other input event, e.g. NewSelection or a scroll event on a list.
    bool send(Event event);
    // The window is destroyed from outside, with the windows it owns.
    void destroy();

    // Inspection.
    const std::string& label() const noexcept { return m_label; }
    const std::string& title() const noexcept { return m_title; }
    // The text as the user sees it: asterisks for a password entry.
    std::string shown(int field) const;
    bool blocked() const noexcept { return m_modalChildren > 0; }
    bool destroyed() const noexcept { return m_destroyed; }
    int timer() const noexcept { return m_timer; }
    HeadlessWindow* owner() const noexcept { return m_owner; }
    // Whether the window has the control, made by its description or at run time.
    bool hasControl(int field) const;
    // A control's description as it stands: a run-time control's as made, with the range and
    // scroll bars the procedure set since (cursor, colours, alert keys, scroll bars, range).
    const ControlDescription& described(int field) const { return control(field).description; }
    // The size an image is drawn at (setImageSize), {0, 0} while it fits the control.
    Size imageShownSize(int field) const { return control(field).shownSize; }
    int minimumWidth() const noexcept { return m_minimumWidth; }

    // Called by the system: time passes; an owned window is gone.
    void tick(int hundredths);
    void ownedGone(HeadlessWindow& owned);
    // A message box of the window's procedure opens (true) or closes (false).
    void block(bool blocked) { m_modalChildren += blocked ? 1 : -1; }

private:
    struct Control {
        ControlDescription description;
        std::string text;
        bool enabled = true;
        bool hidden = false;
        Rect rect;
        int binding = -1;                    // index into m_bindings
        std::unique_ptr<HeadlessList> list;  // list controls only
        int tab = -1;                        // index of the enclosing tab, -1 for none
        int tabNumber = 0;                   // a sheet's tab: its place on the sheet, from 1
        int tabs = 0;                        // a sheet: how many tabs it has
        int frontTab = 0;                    // a sheet: the tab in front, 0 while it has none
        Size naturalSize;                    // an image: the loaded page's, {0, 0} for none
        Size shownSize;                      // an image: drawn at, {0, 0} to fit the control
    };

    Control& control(int field);
    const Control& control(int field) const;
    bool takesInput() const noexcept { return !m_destroyed && m_modalChildren == 0; }
    bool takesInput(int field) const;
    // A writable text: Enter there is a line break, not the default button.
    bool takesLineBreaks(int field) const;
    // What a control shows, and showing a value: a list's is its highlighted line.
    static std::string textOf(const Control& c);
    static void show(Control& c, const std::string& value);
    // Sets the text a control shows; an image loads the file it names.
    static void showText(Control& c, const std::string& text);
    // A number typed into a spin, checked against its range.
    void typeIntoSpin(Control& spin, const std::string& text);
    // The action of pressing a button or menu item, or its hot key.
    void trigger(const Control& c);
    // Moves a list's highlight to `line` when it is a row, and reports the user's move.
    void highlightRow(Control& list, int line);
    // The user's click with a button that the control does not take as an alert key.
    void clickAction(Control& c, int button, int item);
    // Puts tab `number` of a sheet in front and writes the sheet's variable; false when it
    // was there already.
    bool putTabInFront(Control& sheet, int number);
    // Brings forward the tab that the control lies on, if any, as selecting it does.
    void bringTabForward(const Control& c);
    void queue(Event event) { m_events.push(event); }

    HeadlessWindowSystem& m_system;
    EventQueue& m_events;
    HeadlessWindow* m_owner;
    std::string m_label;
    std::string m_title;
    Rect m_rect;
    std::vector<Control> m_controls;  // the description's, then those made at run time
    std::size_t m_described = 0;      // how many of m_controls the description made
    std::vector<std::string> m_statusTexts;
    int m_minimumWidth = 0;
    std::vector<Binding> m_bindings;
    AlertKeys m_alertKeys;
    bool m_resizable;
    bool m_maximised;
    bool m_minimised = false;
    int m_focus = 0;
    int m_timer = 0;
    int m_elapsed = 0;
    int m_modalChildren = 0;
    bool m_destroyed = false;
};

}  // namespace rt::headless
