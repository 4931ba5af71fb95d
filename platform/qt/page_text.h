// Text on report pages: the fonts at their size on paper, how a text breaks into lines and how
// far apart lines stand, in the thousandths of an inch that page images are drawn in. Measuring
// and drawing both go through here, so that a text takes on paper the lines it was measured to.
#pragma once

#include <QFont>
#include <string>
#include <vector>

#include "runtime/window_description.h"

class QPaintDevice;

namespace rt::qt {

// The font at its point size on paper, for a painter that draws in thousandths of an inch on
// `device`.
QFont pageFont(const Font& font, const QPaintDevice& device);

// The lines of one paragraph (Windows-1252, no line ends) at `width`: broken after the last
// blank that fits, or within a word longer than the width; at least one line.
std::vector<std::string> breakPageLines(const std::string& text, const Font& font, int width);

// The distance from one line's top to the next's.
int pageLineHeight(const Font& font);

}  // namespace rt::qt
