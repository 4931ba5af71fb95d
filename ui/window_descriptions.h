// The descriptions of every window and report of the program, found by label.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/window_description.h"

namespace ui {

// All descriptions, built once, in no particular order.
const std::vector<rt::WindowDescription>& windowDescriptions();

// The description with this label, or nullptr when there is none.
const rt::WindowDescription* describe(std::string_view label);

}  // namespace ui
