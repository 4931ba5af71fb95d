// The progress dialog shared by the file upgrade and the three reports: a bar from 0 to 100, two
// centred text lines above and below it and a Cancel button. Only the bar's and the button's
// placement differ between its users.
#pragma once

#include <string>

#include "runtime/window_description.h"

namespace ui {

namespace progress {
inline constexpr int Bar = 1;
inline constexpr int Heading = 2;
inline constexpr int Percentage = 3;
inline constexpr int Cancel = 4;
}  // namespace progress

struct Placement {
    int x = 0, y = 0, width = rt::kSized, height = rt::kSized;
};

rt::WindowDescription progressWindow(std::string label, Placement bar, Placement cancel);

}  // namespace ui
