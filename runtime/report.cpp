/*
 * Flows detail bands down a page area and breaks pages as the room runs out. print() has setBand()
 * gather a band's marks and current values into a layout, whose height decides whether the open
 * page must end first. startPage() and endPage() draw the header and footer through the same
 * setBand(), and endPage() renders the drawing into the queue. All of them share the open page,
 * its number and the position of the next band. The last page reaches the queue only through a
 * closing call of endPage().
 */
#include "runtime/report.h"

#include <optional>
#include <stdexcept>

#include "runtime/picture.h"
#include "runtime/picture_format.h"
#include "runtime/window_system.h"

namespace rt {

namespace {

constexpr const char* kDefaultFont = "Arial";
constexpr int kDefaultPoints = 10;
constexpr int kNormalWeight = 400;

bool isBand(ControlKind kind) {
    return kind == ControlKind::PageHeader || kind == ControlKind::Detail ||
           kind == ControlKind::PageFooter;
}

// The value through its picture; a picture that cannot be read shows the value as it is.
std::string throughPicture(const std::string& pictureText, const std::string& value) {
    if (pictureText.empty()) return value;
    const ParseResult<Picture> picture = parsePicture(pictureText);
    if (!picture.ok()) return value;
    if (picture.value().kind == PictureKind::Text) return formatText(picture.value(), value);
    return value;
}

}  // namespace

Report::Report(WindowSystem& windows, WindowDescription description, std::vector<Binding> bindings,
               PageQueue& pages)
    : m_windows(windows),
      m_description(std::move(description)),
      m_bindings(std::move(bindings)),
      m_pages(pages) {
    // Counts the bound controls passed so far: controls that are bound, unbound, bound get 0, -1,
    // 1, and two bindings are expected.
    std::size_t next = 0;
    for (const ControlDescription& c : m_description.controls)
        m_bindingOf.push_back(c.bound() ? static_cast<int>(next++) : -1);
    if (next != m_bindings.size())
        throw std::invalid_argument(m_description.label + " binds " + std::to_string(next) +
                                    " controls, not " + std::to_string(m_bindings.size()));
}

// A band that fits the page area never splits: it goes to the next page when this one lacks
// the room. A taller band starts a page of its own and runs on down as many as it needs.
bool Report::print(int band) {
    const int index = bandIndex(ControlKind::Detail, band);
    // Laid out once, before any page break, because the grown height decides the break; a band
    // running over pages keeps these values.
    BandLayout layout = setBand(index);
    const int areaTop = m_description.y;
    const int areaBottom = areaTop + m_description.height;
    // A band already at the top of the area never ends the page, as a fresh one would give no more
    // room. With an area from 1000 to 10000 and the next band at 9500, a height of 500 still fits
    // and 501 ends the page.
    if (m_open && m_nextBandY > areaTop && m_nextBandY + layout.height() > areaBottom && !endPage())
        return false;
    if (!m_open) startPage();
    const bool fits = m_nextBandY + layout.height() <= areaBottom;
    for (int from = 0;;) {
        // The limit is an offset within the band, not on the page. With an area from 1000 to
        // 10000, a band 20000 high gets the limit 9000 on its first page; if the layout stops at
        // 8900, the next page runs from 8900 to 17900.
        const std::optional<int> to =
            fits ? std::nullopt : std::optional<int>(from + areaBottom - m_nextBandY);
        const std::optional<int> rest =
            layout.print(from, to, m_description.x, m_nextBandY, m_page);
        if (!rest) {
            // Only the part on this page counts: a band 20000 high resumed at 17900 moves the next
            // position down by 2100.
            m_nextBandY += layout.height() - from;
            return true;
        }
        if (!endPage()) return false;
        startPage();
        from = *rest;
    }
}

bool Report::endPage() {
    if (!m_open) return true;
    if (const int footer = bandIndex(ControlKind::PageFooter); footer >= 0) {
        const ControlDescription& f = m_description.controls[static_cast<std::size_t>(footer)];
        setBand(footer).print(0, std::nullopt, f.x, f.y, m_page);
    }
    // On failure the page stays open, so pageCount() does not count it.
    if (!m_pages.add(m_windows.renderPage(m_page))) return false;
    m_open = false;
    return true;
}

void Report::startPage() {
    m_page = PageDrawing{};
    m_open = true;
    // Raised before the header is set, so that a page number in the header is already this page's.
    ++m_pageNumber;
    m_nextBandY = m_description.y;
    if (const int header = bandIndex(ControlKind::PageHeader); header >= 0) {
        const ControlDescription& h = m_description.controls[static_cast<std::size_t>(header)];
        setBand(header).print(0, std::nullopt, h.x, h.y, m_page);
    }
}

// A bound value in a detail band wraps and the band grows with it; the page header and footer
// stand at fixed places and cannot grow, so a bound value there shrinks to fit.
BandLayout Report::setBand(int band) {
    const auto& controls = m_description.controls;
    const ControlDescription& described = controls[static_cast<std::size_t>(band)];
    const TextFit boundFit =
        described.kind == ControlKind::Detail ? TextFit::Wrap : TextFit::Shrink;
    std::vector<BandPiece> pieces;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (controls[i].parent != band || isBand(controls[i].kind)) continue;
        BandPiece piece{markOf(controls[i]), TextFit::OneLine};
        if (piece.mark.kind == MarkKind::Text || piece.mark.kind == MarkKind::Memo) {
            piece.mark.text = valueOf(static_cast<int>(i), controls[i]);
            if (controls[i].bound()) piece.fit = boundFit;
        }
        pieces.push_back(std::move(piece));
    }
    return BandLayout(m_windows, pieces, described.height);
}

PageMark Report::markOf(const ControlDescription& c) const {
    PageMark mark;
    mark.rect = {c.x, c.y, c.width, c.height};
    mark.font = fontOf(c);
    mark.align = c.align;
    switch (c.kind) {
        case ControlKind::Line:
            mark.kind = MarkKind::Line;
            break;
        case ControlKind::Box:
            mark.kind = MarkKind::Box;
            break;
        case ControlKind::Text:
            // The names cross here: a Text control becomes a Memo mark, while the Text mark serves
            // the kinds not listed.
            mark.kind = MarkKind::Memo;
            break;
        default:
            mark.kind = MarkKind::Text;
            break;
    }
    return mark;
}

std::string Report::valueOf(int index, const ControlDescription& c) const {
    // The page number comes before any binding or text of the control; an unreadable picture
    // leaves plain digits.
    if (c.pageNumber) {
        const ParseResult<Picture> picture = parsePicture(c.picture);
        if (picture.ok()) return formatNumber(picture.value(), m_pageNumber);
        return std::to_string(m_pageNumber);
    }
    const int binding = m_bindingOf[static_cast<std::size_t>(index)];
    if (binding < 0) return c.text;
    return throughPicture(c.picture, m_bindings[static_cast<std::size_t>(binding)].read());
}

int Report::bandIndex(ControlKind kind, int field) const {
    const auto& controls = m_description.controls;
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (controls[i].kind == kind && (kind != ControlKind::Detail || controls[i].field == field))
            return static_cast<int>(i);
    // A missing detail band is a caller's error, but a report may lack a header or footer, which
    // callers see as -1.
    if (kind == ControlKind::Detail)
        throw std::invalid_argument(m_description.label + " has no band " + std::to_string(field));
    return -1;
}

Font Report::fontOf(const ControlDescription& c) const {
    Font font = c.font;
    const Font& report = m_description.font;
    // Each part falls back separately: a control that sets only 12 points, in a report without a
    // font, prints in Arial 12 at weight 400.
    if (font.name.empty()) font.name = report.name.empty() ? kDefaultFont : report.name;
    if (font.points == 0) font.points = report.points == 0 ? kDefaultPoints : report.points;
    if (font.weight == 0) font.weight = report.weight == 0 ? kNormalWeight : report.weight;
    if (!font.colour) font.colour = report.colour;
    return font;
}

}  // namespace rt
