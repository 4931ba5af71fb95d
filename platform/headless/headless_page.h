// The headless window system's page images: a page drawing written as text, one mark per line,
// so that tests read back what a report printed. The first line is "PAGE width height"; each
// mark is "kind x y width height points weight align font<TAB>text" with the text's
// backslashes, tabs and line breaks escaped.
#pragma once

#include <optional>
#include <string>

#include "runtime/page_drawing.h"

namespace rt::headless {

std::string writePageImage(const PageDrawing& page);

// The page in a page image file; nullopt when the file cannot be read or is not a page image.
std::optional<PageDrawing> readPageImage(const std::string& path);

}  // namespace rt::headless
