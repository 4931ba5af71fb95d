// The user's input as a script: typing, buttons, keys, the mouse, list highlights, tabs and
// the window's own frame.
#include <algorithm>
#include <charconv>
#include <optional>

#include "platform/headless/headless_window.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/key_codes.h"

namespace rt::headless {

// Plays the user's part in a headless window. An action first asks takesInput() whether the
// window, the control and its chain of parents allow it: the control must be enabled and shown,
// and each parent up to index -1 enabled. If not, it returns false with nothing changed or queued.
// Otherwise it updates the control, writes a bound value where there is one, and then queues the
// events that report it. Keys and mouse buttons also set the system's key code, and a registered
// alert key takes the place of the usual action.
bool HeadlessWindow::takesInput(int field) const {
    const Control& c = control(field);
    if (!takesInput() || !c.enabled || c.hidden) return false;
    for (int up = c.description.parent; up >= 0; up = m_controls[up].description.parent)
        if (!m_controls[up].enabled) return false;
    return true;
}

// Replaces the whole text and reports it as accepted. A spin goes its own way, and there true
// means only that the typing took place: the number may still be rejected.
bool HeadlessWindow::type(int field, const std::string& text) {
    if (!takesInput(field) || control(field).description.readOnly) return false;
    Control& c = control(field);
    if (c.description.kind == ControlKind::Spin) {
        typeIntoSpin(c, text);
        return true;
    }
    show(c, text);
    // The value is written before Accepted is queued, so the event's handler finds it already in
    // place.
    if (c.binding >= 0) m_bindings[c.binding].write(textOf(c));
    queue({EventKind::Accepted, field});
    return true;
}

namespace {

// The whole number a spin's text holds, leading blanks allowed; nullopt for anything else.
std::optional<int> spinNumber(const std::string& text) {
    // from_chars skips no blanks, so leading ones are passed over here. "  12" gives 12, while "",
    // "12 ", "+5", "1.5" and a number too large for int give nullopt.
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && *begin == ' ')
        ++begin;
    int number = 0;
    const auto [stop, error] = std::from_chars(begin, end, number);
    if (begin == end || error != std::errc() || stop != end) return std::nullopt;
    return number;
}

}  // namespace

// With a range of 1 to 10 and "5" shown, typing "7" queues NewSelection and then Accepted, and
// typing " 5" queues Accepted alone. Typing "12" stays visible but queues Rejected and leaves the
// bound value as it was.
void HeadlessWindow::typeIntoSpin(Control& spin, const std::string& text) {
    const int field = spin.description.field;
    // Must be read before the text is replaced. If the old text was no number, this is nullopt,
    // which differs from any valid number and so counts as a change.
    const std::optional<int> before = spinNumber(spin.text);
    const std::optional<int> typed = spinNumber(text);
    spin.text = text;
    if (!typed || *typed < spin.description.low || *typed > spin.description.high) {
        queue({EventKind::Rejected, field});
        return;
    }
    if (spin.binding >= 0) m_bindings[spin.binding].write(text);
    if (typed != before) queue({EventKind::NewSelection, field});
    queue({EventKind::Accepted, field});
}

// Leaves the typing unfinished: unlike type(), it neither writes the bound value nor queues
// Accepted itself.
bool HeadlessWindow::edit(int field, const std::string& text) {
    if (!takesInput(field) || control(field).description.readOnly) return false;
    select(field);
    show(control(field), text);
    return true;
}

bool HeadlessWindow::press(int field) {
    if (!takesInput(field)) return false;
    trigger(control(field));
    return true;
}

void HeadlessWindow::trigger(const Control& c) {
    if (c.description.action == StandardAction::Close)
        queue({EventKind::CloseWindow});
    else
        queue({EventKind::Accepted, c.description.field});
}

bool HeadlessWindow::click(int field) {
    if (!takesInput(field)) return false;
    select(field);
    return true;
}

// Field 0 means the window itself. One key has at most one effect, tried in this order: alert key,
// hot key, then Enter for the default button. The result is true even when none applies.
bool HeadlessWindow::pressKey(int field, int key) {
    if (!(field == 0 ? takesInput() : takesInput(field))) return false;
    m_system.setKeyCode(key);
    const HeadlessList* typedInto = field != 0 ? control(field).list.get() : nullptr;
    const bool listReports = typedInto && typedInto->pageLoaded() && reportedByPageLoadedList(key);
    auto hotKeyed = [key, this](const Control& c) {
        // A disabled or hidden control does not claim its hot key, so the search goes on to later
        // controls.
        return c.description.hotKey == key && c.description.field != 0 &&
               takesInput(c.description.field);
    };
    auto hot = std::find_if(m_controls.begin(), m_controls.end(), hotKeyed);
    if (m_alertKeys.alerts(field, key) || listReports) {
        queue({EventKind::AlertKey, field, key});
    } else if (hot != m_controls.end()) {
        trigger(*hot);
    } else if (key == key::Enter && !takesLineBreaks(field)) {
        auto isDefault = [](const Control& c) { return c.description.isDefault && c.enabled; };
        auto button = std::find_if(m_controls.begin(), m_controls.end(), isDefault);
        if (button != m_controls.end()) queue({EventKind::Accepted, button->description.field});
    }
    return true;
}

// Enter in a text the user can type into starts a new line there, as on screen.
bool HeadlessWindow::takesLineBreaks(int field) const {
    if (field == 0) return false;
    const ControlDescription& d = control(field).description;
    return d.kind == ControlKind::Text && !d.readOnly;
}

bool HeadlessWindow::typeCharacter(int field, char character) {
    // Where char is signed, a character above 127 would become a negative key; the cast turns byte
    // 0xE9 into 233 instead of -23.
    return pressKey(field, static_cast<unsigned char>(character));
}

bool HeadlessWindow::highlight(int field, int line) {
    if (!takesInput(field)) return false;
    if (line < 1 || line > list(field).rowCount()) return false;
    highlightRow(control(field), line);
    return true;
}

void HeadlessWindow::highlightRow(Control& list, int line) {
    if (line > 0) list.list->setSelectedLine(line);
    if (list.binding >= 0) m_bindings[list.binding].write(textOf(list));
    queue({EventKind::NewSelection, list.description.field});
}

namespace {

// The controls whose widgets take the focus when clicked.
bool focusedByClick(ControlKind kind) {
    switch (kind) {
        case ControlKind::Entry:
        case ControlKind::Text:
        case ControlKind::Button:
        case ControlKind::List:
        case ControlKind::Spin:
            return true;
        default:
            return false;
    }
}

}  // namespace

// The item is a row in a list and otherwise a tab, counted from 1, with 0 for neither. A sheet
// with three tabs accepts 0 to 3.
bool HeadlessWindow::clickMouse(int field, int button, int item) {
    if (!takesInput(field)) return false;
    Control& c = control(field);
    const int items = c.list ? c.list->rowCount() : c.tabs;
    if (item < 0 || item > items) return false;
    // A double click begins as a single one.
    if (button == key::MouseLeftDouble) clickMouse(field, key::MouseLeft, item);
    if (focusedByClick(c.description.kind)) select(field);
    // After a double click's first half this replaces the single click's code, so the double
    // click's code is the one that remains.
    m_system.setKeyCode(button);
    if (m_alertKeys.alerts(field, button))
        queue({EventKind::AlertKey, field, button});
    else
        clickAction(c, button, item);
    return true;
}

void HeadlessWindow::clickAction(Control& c, int button, int item) {
    const int field = c.description.field;
    switch (c.description.kind) {
        case ControlKind::Button:
            if (button != key::MouseRight) trigger(c);
            break;
        case ControlKind::List:
            // A right click reports even the row already selected, a left click only a different
            // one. Double-clicking row 3 while row 1 is selected therefore queues NewSelection and
            // then Accepted, unless either button is an alert key.
            if (button == key::MouseRight)
                highlightRow(c, item);
            else if (button == key::MouseLeft && item != 0 && item != c.list->selectedLine())
                highlightRow(c, item);
            else if (button == key::MouseLeftDouble && item != 0)
                queue({EventKind::Accepted, field});
            break;
        case ControlKind::Sheet:
            if (button == key::MouseLeft && item != 0 && putTabInFront(c, item)) {
                queue({EventKind::TabChanging, field});
                queue({EventKind::NewSelection, field});
            }
            break;
        default:
            break;
    }
}

bool HeadlessWindow::closeBox() {
    return send({EventKind::CloseWindow});
}

bool HeadlessWindow::resize(int width, int height) {
    if (!takesInput()) return false;
    // With a minimum width of 200, resize(150, 90) gives 200 by 90; the height has no lower limit.
    m_rect.width = std::max(width, m_minimumWidth);
    m_rect.height = height;
    queue({EventKind::Sized});
    return true;
}

bool HeadlessWindow::send(Event event) {
    if (!(event.field == 0 ? takesInput() : takesInput(event.field))) return false;
    queue(event);
    return true;
}

}  // namespace rt::headless
