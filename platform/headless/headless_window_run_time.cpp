// What a procedure changes in its window while it runs: controls made and destroyed at run time,
// images loaded from page image files and drawn at a chosen size, their scroll bars, the status
// bar's sections, spin ranges and the window's minimum width.
#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/headless/headless_page.h"
#include "platform/headless/headless_window.h"

namespace rt::headless {

namespace {

// A page image's thousandths of an inch per dialog unit.
constexpr int kPageUnitsPerDialogUnit = 20;

// The natural size of the page image in `file`; {0, 0} when it holds none.
Size pageImageSize(const std::string& file) {
    if (file.empty()) return {};
    const std::optional<PageDrawing> page = readPageImage(file);
    if (!page) return {};
    return {page->width / kPageUnitsPerDialogUnit, page->height / kPageUnitsPerDialogUnit};
}

}  // namespace

void HeadlessWindow::showText(Control& c, const std::string& text) {
    c.text = text;
    if (c.description.kind == ControlKind::Image) c.naturalSize = pageImageSize(text);
}

void HeadlessWindow::createControl(const ControlDescription& described) {
    if (described.field == 0 || hasControl(described.field))
        throw std::invalid_argument(m_label + " cannot make control " +
                                    std::to_string(described.field) + ": the field is taken");
    Control& added = m_controls.emplace_back();
    added.description = described;
    added.description.parent = -1;
    added.rect = {described.x, described.y, described.width, described.height};
    showText(added, described.text);
    for (int key : described.alertKeys)
        m_alertKeys.add(described.field, key);
}

void HeadlessWindow::destroyControl(int field) {
    auto made = std::find_if(m_controls.begin() + static_cast<std::ptrdiff_t>(m_described),
                             m_controls.end(),
                             [field](const Control& c) { return c.description.field == field; });
    if (made == m_controls.end())
        throw std::invalid_argument(m_label + " has no run-time control " + std::to_string(field));
    m_controls.erase(made);
    m_alertKeys.remove(field);
    if (m_focus == field) m_focus = 0;
}

bool HeadlessWindow::hasControl(int field) const {
    return field != 0 &&
           std::any_of(m_controls.begin(), m_controls.end(),
                       [field](const Control& c) { return c.description.field == field; });
}

Size HeadlessWindow::imageSize(int field) const {
    return control(field).naturalSize;
}

void HeadlessWindow::setImageSize(int field, Size size) {
    control(field).shownSize = size;
}

void HeadlessWindow::setScrollBars(int field, bool horizontal, bool vertical) {
    ControlDescription& d = control(field).description;
    d.horizontalScroll = horizontal;
    d.verticalScroll = vertical;
}

void HeadlessWindow::setStatusText(int section, const std::string& text) {
    if (section >= 1 && section <= static_cast<int>(m_statusTexts.size()))
        m_statusTexts[section - 1] = text;
}

std::string HeadlessWindow::statusText(int section) const {
    if (section < 1 || section > static_cast<int>(m_statusTexts.size())) return {};
    return m_statusTexts[section - 1];
}

void HeadlessWindow::setRange(int field, int low, int high) {
    ControlDescription& d = control(field).description;
    d.low = low;
    d.high = high;
}

void HeadlessWindow::setMinimumWidth(int width) {
    m_minimumWidth = width;
}

}  // namespace rt::headless
