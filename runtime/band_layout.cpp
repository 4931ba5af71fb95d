/*
 * Sets a report band once and then hands it out in page-sized slices. The constructor turns each
 * piece into a Placed, with its text broken into lines and a wrapped text's rect grown to hold
 * them, and then shifts what lies below the grown texts, so positions are final before the first
 * print. Printing leaves these positions as they are and keeps its progress in each Placed: the
 * count of lines printed, or that a shape reached its bottom. A caller therefore prints slices
 * from top to bottom, passing each returned position as the next `from`, until none is returned.
 */
#include "runtime/band_layout.h"

#include <algorithm>
#include <numeric>

#include "runtime/window_system.h"

namespace rt {

namespace {

// The text between its line ends: "\r\n", "\r" or "\n" each end a line.
std::vector<std::string> paragraphs(const std::string& text) {
    // Starting with one part gives an empty text one empty paragraph, and a line end at the very
    // end leaves an empty last one.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            parts.emplace_back();
        } else {
            parts.back() += text[i];
        }
    }
    return parts;
}

// Whether two rects share some of their span across; a rule of no width spans its x.
bool across(const Rect& a, const Rect& b) {
    // Edges that only touch share nothing: a text from 0 to 100 is not across one that starts at
    // 100, while a zero-width rule at 50 counts as 50 to 51.
    return a.x < b.x + std::max(b.width, 1) && b.x < a.x + std::max(a.width, 1);
}

}  // namespace

BandLayout::BandLayout(WindowSystem& windows, const std::vector<BandPiece>& pieces, int height)
    : m_height(height) {
    std::vector<int> described;
    for (const BandPiece& piece : pieces) {
        m_placed.push_back(set(windows, piece));
        described.push_back(piece.mark.rect.height);
    }
    moveDown(described, height);
}

BandLayout::Placed BandLayout::set(WindowSystem& windows, const BandPiece& piece) {
    Placed placed{piece.mark, {}, 0, 0, false};
    if (!placed.isText()) return placed;
    Font& font = placed.mark.font;
    Rect& rect = placed.mark.rect;
    const std::string& text = piece.mark.text;
    switch (piece.fit) {
        case TextFit::Wrap:
            for (const std::string& paragraph : paragraphs(text)) {
                std::vector<std::string> lines = windows.breakLines(paragraph, font, rect.width);
                placed.lines.insert(placed.lines.end(), lines.begin(), lines.end());
            }
            break;
        case TextFit::Shrink:
            while (font.points > 1 && windows.breakLines(text, font, rect.width).size() > 1)
                --font.points;
            placed.lines = {text};
            break;
        case TextFit::OneLine:
            placed.lines = {text};
            break;
    }
    // Measured only now, because Shrink may have changed the font.
    placed.lineHeight = windows.lineHeight(font);
    if (piece.fit == TextFit::Wrap)
        rect.height =
            std::max(rect.height, static_cast<int>(placed.lines.size()) * placed.lineHeight);
    return placed;
}

void BandLayout::moveDown(const std::vector<int>& described, int describedHeight) {
    const std::size_t count = m_placed.size();
    auto grew = [&](std::size_t i) { return m_placed[i].mark.rect.height - described[i]; };
    // Top to bottom, so that a text's own move is known before the controls below it move.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
        return m_placed[a].mark.rect.y < m_placed[b].mark.rect.y;
    });
    std::vector<int> move(count, 0);
    int extra = 0;
    // With a text at 0 described 100 high that grew by 200, and one as high at 100 that grew by
    // 50, a control at 200 below both moves by max(200, 200 + 50) = 250.
    for (std::size_t c : order) {
        const Rect& below = m_placed[c].mark.rect;
        for (std::size_t a : order) {
            const Rect& above = m_placed[a].mark.rect;
            if (a != c && m_placed[a].isText() && above.y + described[a] <= below.y &&
                across(above, below))
                move[c] = std::max(move[c], move[a] + grew(a));
        }
        if (m_placed[c].isText()) extra = std::max(extra, move[c] + grew(c));
    }
    // Moves are applied only after all are known, since the comparisons above need every control
    // where it was described.
    for (std::size_t i = 0; i < count; ++i) {
        Rect& rect = m_placed[i].mark.rect;
        if (!m_placed[i].isText() && rect.y < describedHeight &&
            rect.y + rect.height >= describedHeight)
            rect.height += extra;
        rect.y += move[i];
    }
    m_height = describedHeight + extra;
}

std::optional<int> BandLayout::print(int from, std::optional<int> to, int x, int y,
                                     PageDrawing& page) {
    // Which lines fit the slice decides whether any are left, which the rules and boxes need.
    std::vector<std::size_t> upTo(m_placed.size());
    std::optional<int> rest;
    for (std::size_t i = 0; i < m_placed.size(); ++i) {
        const Placed& text = m_placed[i];
        std::size_t line = text.printed;
        for (; line < text.lines.size(); ++line) {
            const int top = text.lineTop(line);
            // Lines of 150 from 0, cut at 1000: the line at 900 would end at 1050 and waits, so
            // the next slice begins at 900.
            if (to && top + text.lineHeight > *to && top > from) {
                rest = std::min(rest.value_or(top), top);
                break;
            }
        }
        upTo[i] = line;
    }
    for (std::size_t i = 0; i < m_placed.size(); ++i) {
        if (m_placed[i].isText())
            printLines(m_placed[i], upTo[i], from, x, y, page);
        else
            printShape(m_placed[i], from, rest ? to : std::nullopt, x, y, page);
    }
    return rest;
}

void BandLayout::printLines(Placed& text, std::size_t upTo, int from, int x, int y,
                            PageDrawing& page) {
    const std::size_t first = text.printed;
    if (upTo == first) return;
    PageMark mark = text.mark;
    // A text printed in one go keeps its full rect, which may be taller than its lines; a part
    // gets a rect around just the lines it prints.
    if (first > 0 || upTo < text.lines.size()) {
        mark.rect.y = text.lineTop(first);
        mark.rect.height = static_cast<int>(upTo - first) * text.lineHeight;
    }
    mark.rect.x += x;
    mark.rect.y += y - from;
    mark.text.clear();
    for (std::size_t line = first; line < upTo; ++line)
        mark.text += (line > first ? "\n" : "") + text.lines[line];
    page.marks.push_back(std::move(mark));
    text.printed = upTo;
}

void BandLayout::printShape(Placed& shape, int from, std::optional<int> to, int x, int y,
                            PageDrawing& page) {
    // Needed where a shape ends between the next slice's start and this slice's end: that slice
    // would otherwise show its tail again.
    if (shape.done) return;
    const Rect& rect = shape.mark.rect;
    const int bottom = rect.y + rect.height;
    const int shownTop = std::max(rect.y, from);
    const int shownBottom = to ? std::min(bottom, *to) : bottom;
    if (shownBottom < shownTop) return;
    PageMark mark = shape.mark;
    mark.rect = {x + rect.x, y + shownTop - from, rect.width, shownBottom - shownTop};
    page.marks.push_back(std::move(mark));
    shape.done = shownBottom == bottom;
}

}  // namespace rt
