// The percentage line of the progress dialogs: "  6% Completed".
#pragma once

#include <cstdint>
#include <string>

namespace app {

// The percentage in picture @N3, then "% Completed".
std::string percentCompleted(std::int32_t percentage);

}  // namespace app
