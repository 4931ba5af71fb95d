// The headless window system's text on report pages: a fixed-pitch model with no fonts behind
// it, so that tests know where a text breaks. Every character is 0.6 of the font's size wide
// and lines stand 1.2 of its size apart (Arial 10: 83 and 166 thousandths of an inch).
#pragma once

#include <string>
#include <vector>

#include "runtime/window_description.h"

namespace rt::headless {

// How many characters a line of `width` holds in `font`; at least one.
int charactersPerLine(const Font& font, int width);

// The lines of one paragraph at `width`: each as long as fits, broken after the last blank that
// fits (the blank ends the line), or within a word longer than a line; at least one line.
std::vector<std::string> breakPageLines(const std::string& text, const Font& font, int width);

int pageLineHeight(const Font& font);

}  // namespace rt::headless
