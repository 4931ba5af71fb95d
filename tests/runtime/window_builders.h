// Window descriptions for window tests, built in a line each: a control of a kind, placed at a
// dialog-unit rectangle, inside a parent, bound to a variable; a plain window around them. And
// how an event reads in a failure message.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/event.h"
#include "runtime/window_description.h"

namespace rt {

// An event in a failure message: its kind's number, field and key code.
inline void PrintTo(const Event& event, std::ostream* out) {
    *out << "{kind " << static_cast<int>(event.kind) << ", field " << event.field << ", key "
         << event.key << "}";
}

}  // namespace rt

namespace rt::test {

inline ControlDescription control(ControlKind kind, int field, std::string text = {}) {
    ControlDescription described;
    described.kind = kind;
    described.field = field;
    described.text = std::move(text);
    return described;
}

inline ControlDescription at(ControlDescription described, int x, int y, int width, int height) {
    described.x = x;
    described.y = y;
    described.width = width;
    described.height = height;
    return described;
}

// `parent` is the index of the enclosing control in the window's list of controls.
inline ControlDescription in(ControlDescription described, int parent) {
    described.parent = parent;
    return described;
}

inline ControlDescription boundTo(ControlDescription described, std::string picture = {}) {
    described.variable = "value";
    described.picture = std::move(picture);
    return described;
}

// A 200 x 100 window with a system menu, in the font the program's windows use.
inline WindowDescription window(std::vector<ControlDescription> controls) {
    WindowDescription described;
    described.label = "TEST$WINDOW";
    described.title = "Test";
    described.width = 200;
    described.height = 100;
    described.font = {"MS Sans Serif", 8, 400, std::nullopt};
    described.systemMenu = true;
    described.controls = std::move(controls);
    return described;
}

// A browse whose sheet chooses the order: its list lies outside the sheet, each tab holds an
// entry.
namespace sheet_window {
inline constexpr int Rows = 1;
inline constexpr int Sheet = 2;
inline constexpr int ServiceLocator = 3;
inline constexpr int UrlLocator = 4;

inline WindowDescription described() {
    ControlDescription list = at(control(ControlKind::List, Rows), 4, 4, 190, 40);
    list.format = "80L(2)|M~Service~@s30@";
    return window({list, boundTo(at(control(ControlKind::Sheet, Sheet), 4, 48, 190, 48)),
                   in(control(ControlKind::Tab, 0, "&Service"), 1),
                   in(at(boundTo(control(ControlKind::Entry, ServiceLocator)), 10, 70, 60, 12), 2),
                   in(control(ControlKind::Tab, 0, "&URL"), 1),
                   in(at(boundTo(control(ControlKind::Entry, UrlLocator)), 10, 70, 60, 12), 4)});
}
}  // namespace sheet_window

}  // namespace rt::test
