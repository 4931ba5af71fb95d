// Event: what a window's accept() yields, one at a time.
//
// `field` is the field number of the control concerned, 0 for window events; `key` is the
// key code of an alert-key event (runtime/key_codes.h). A typed key's code is its character, so
// character() answers it; a named key or a mouse button has none. An event of kind None is false:
// accept() yields it once the window is gone (closed by the procedure or destroyed from outside),
// ending the loop.
#pragma once

namespace rt {

enum class EventKind {
    None,
    // Control events.
    Accepted,      // a control's value or a button press is complete
    NewSelection,  // list, sheet or spin moved to another item
    TabChanging,
    Selected,  // a control gained focus
    AlertKey,  // a registered alert key was pressed (Event::key)
    Rejected,  // a typed value did not fit its picture or range
    ScrollUp,
    ScrollDown,
    PageUp,
    PageDown,
    ScrollTop,
    ScrollBottom,
    ScrollDrag,  // the list's scroll-bar thumb was released
    // Window events.
    OpenWindow,
    CloseWindow,
    CloseDown,
    GainFocus,
    Timer,
    Sized,
    Completed,  // end of the accept-all pass
};

struct Event {
    EventKind kind = EventKind::None;
    int field = 0;
    int key = 0;

    // The Windows-1252 character typed, '\0' for none.
    char character() const noexcept {
        return key > 0 && key < 0x100 ? static_cast<char>(key) : '\0';
    }

    explicit operator bool() const noexcept { return kind != EventKind::None; }
    bool operator==(const Event&) const = default;
};

}  // namespace rt
