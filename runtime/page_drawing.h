// PageDrawing: one printed page as the report engine lays it out, before the window system turns
// it into a page image. Positions are thousandths of an inch from the page's top-left corner.
//
// A Text mark (from a string) or a Memo mark (from a text control) prints its text's lines, split
// at "\n" as the report engine broke them to the rect's width (WindowSystem::breakLines), one
// below the other a line height apart, each cut at the rect's right edge; as many as the rect's
// height holds, at least the first. A Line's rect has a zero width (vertical) or height
// (horizontal); a Box is a rectangle outline.
#pragma once

#include <string>
#include <vector>

#include "runtime/geometry.h"
#include "runtime/window_description.h"

namespace rt {

// A US Letter sheet, on which the reports' layouts are measured; they fit A4 as well.
inline constexpr int kPageWidth = 8500;
inline constexpr int kPageHeight = 11000;

enum class MarkKind { Text, Memo, Line, Box };

struct PageMark {
    MarkKind kind = MarkKind::Text;
    Rect rect;
    std::string text;  // Windows-1252, as record fields hold it
    Font font;         // resolved: name, points and weight always set
    Align align = Align::Left;

    bool operator==(const PageMark&) const = default;
};

struct PageDrawing {
    int width = kPageWidth;
    int height = kPageHeight;
    std::vector<PageMark> marks;
};

}  // namespace rt
