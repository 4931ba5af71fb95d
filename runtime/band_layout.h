// BandLayout: one band of a report set for printing. Its texts are broken into the lines they
// take on paper, the controls below a text that grew move down with it, and the band grows to
// hold them; then the band prints whole, or slice by slice down the pages when it is taller
// than the page area.
//
//     BandLayout band(windows, pieces, 458);
//     band.print(0, std::nullopt, x, y, page);  // all of it at (x, y)
//
// Setting, in thousandths of an inch from the band's top-left corner:
//  1. A Wrap text takes every line it needs at its width, and never less room than described.
//     Each line end of its text starts a new line.
//  2. A Shrink text keeps to one line: its font loses a point at a time until the text fits the
//     width (down to one point).
//  3. A OneLine text prints on one line, cut at its width.
//  4. A control moves down by the most that a text wholly above it and overlapping it across
//     grew and moved: the texts of a column stay one below the other.
//  5. The band grows by the most that any text grew and moved; a rule or box that reaches the
//     band's bottom stretches by as much.
//
// Slicing: a slice shows the band from `from` down to `to`. A text line that would cross `to`
// waits for the next slice, which begins at the highest such line; a line that begins the slice
// prints even when taller. Rules and boxes print the part of them the slice shows, and once no
// line is left, the rest of them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/page_drawing.h"

namespace rt {

class WindowSystem;

enum class TextFit { OneLine, Wrap, Shrink };

struct BandPiece {
    PageMark mark;  // rect relative to the band; a text mark holds its whole value
    TextFit fit = TextFit::OneLine;
};

class BandLayout {
public:
    BandLayout(WindowSystem& windows, const std::vector<BandPiece>& pieces, int height);

    int height() const noexcept { return m_height; }

    // Prints what is left of the band from `from` down to `to` (no limit when absent) onto the
    // page, with band position `from` at page position (x, y). The band position where the
    // next slice begins, or nullopt once the whole band is printed.
    std::optional<int> print(int from, std::optional<int> to, int x, int y, PageDrawing& page);

private:
    struct Placed {
        PageMark mark;                   // rect relative to the band, as set
        std::vector<std::string> lines;  // a text's; empty for rules and boxes
        int lineHeight = 0;
        std::size_t printed = 0;  // lines printed so far
        bool done = false;        // a rule or box printed to its bottom

        bool isText() const { return mark.kind == MarkKind::Text || mark.kind == MarkKind::Memo; }
        int lineTop(std::size_t line) const {
            return mark.rect.y + static_cast<int>(line) * lineHeight;
        }
    };

    static Placed set(WindowSystem& windows, const BandPiece& piece);
    void moveDown(const std::vector<int>& described, int describedHeight);
    // A text's lines from the first not printed up to line `upTo`.
    void printLines(Placed& text, std::size_t upTo, int from, int x, int y, PageDrawing& page);
    void printShape(Placed& shape, int from, std::optional<int> to, int x, int y,
                    PageDrawing& page);

    std::vector<Placed> m_placed;
    int m_height = 0;
};

}  // namespace rt
