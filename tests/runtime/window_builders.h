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

}  // namespace rt::test
