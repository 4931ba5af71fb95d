// Window placement memory: a window's position, size and maximised state kept in a section of
// the INI file named after the window's procedure, saved when the window closes and restored
// when it opens.
//
// Keys of the section, all decimal text except Maximize:
//   Maximize  "Yes" or "No"     whether the window was maximised when it closed
//   XPosit    left edge         0 (or missing or not a number) means nothing is stored
//   YPosit    top edge          0 as for XPosit
//   Width     width             0 as for XPosit; also ignored when the frame is not resizable
//   Height    height            0 as for Width
#pragma once

#include <filesystem>
#include <string_view>

#include "runtime/placed_window.h"

namespace rt {

// Saves the window's placement in section: its maximised state and the position and size of
// its normal state, without changing the window. A minimised window stores nothing. False when
// the INI file cannot be read or written; it is then unchanged.
bool SaveWindowPlace(PlacedWindow& window, const std::filesystem::path& iniFile,
                     std::string_view section);

// Restores the placement stored in section, called right after the window opens. With no left
// edge stored the window keeps its described placement and maximised state. An unreadable INI
// file counts as an empty one.
void RestoreWindowPlace(PlacedWindow& window, const std::filesystem::path& iniFile,
                        std::string_view section);

}  // namespace rt
