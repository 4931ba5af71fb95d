// Binding: how a control reads and writes the procedure variable it shows, as text.
//
// The variable must outlive the window it is bound to (procedures declare their variables
// before their window). Display formats are applied by the window system on top of this.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace rt {

struct Binding {
    std::function<std::string()> read;
    std::function<void(const std::string&)> write;
};

Binding bind(std::string& variable);
Binding bind(std::int32_t& variable);

}  // namespace rt
