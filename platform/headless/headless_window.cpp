// Controls in memory: their values, state and geometry, and the window's life.
#include "platform/headless/headless_window.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "platform/headless/headless_window_system.h"

namespace rt::headless {

HeadlessWindow::HeadlessWindow(HeadlessWindowSystem& system, const WindowDescription& description,
                               std::vector<Binding> bindings, HeadlessWindow* owner,
                               EventQueue& events)
    : m_system(system),
      m_events(events),
      m_owner(owner),
      m_label(description.label),
      m_title(description.title),
      m_rect{0, 0, description.width, description.height},
      m_bindings(std::move(bindings)),
      m_alertKeys(description),
      m_resizable(description.resizable),
      m_maximised(description.maximised),
      m_timer(description.timer) {
    const std::vector<ControlDescription>& described = description.controls;
    std::size_t nextBinding = 0;
    for (const ControlDescription& d : described) {
        Control& added = m_controls.emplace_back();
        added.description = d;
        added.rect = {d.x, d.y, d.width, d.height};
        if (d.kind == ControlKind::List) added.list = std::make_unique<HeadlessList>(d);
        if (d.bound() && nextBinding < m_bindings.size())
            added.binding = static_cast<int>(nextBinding++);
        for (int up = d.parent; up >= 0 && added.tab < 0; up = described[up].parent)
            if (described[up].kind == ControlKind::Tab) added.tab = up;
        if (d.kind == ControlKind::Tab && d.parent >= 0 &&
            described[d.parent].kind == ControlKind::Sheet) {
            Control& sheet = m_controls[d.parent];
            added.tabNumber = ++sheet.tabs;
            sheet.frontTab = 1;
        }
    }
    m_described = m_controls.size();
    m_statusTexts.resize(description.statusBar.size());
    // Values are shown once every control is there: a sheet shows only the tabs it has.
    for (Control& c : m_controls)
        show(c, c.binding >= 0 ? m_bindings[c.binding].read() : c.description.text);
    if (m_owner) ++m_owner->m_modalChildren;
    queue({EventKind::OpenWindow});
}

HeadlessWindow::~HeadlessWindow() {
    if (!m_destroyed) m_system.gone(*this);
}

HeadlessWindow::Control& HeadlessWindow::control(int field) {
    auto found = std::find_if(m_controls.begin(), m_controls.end(),
                              [field](const Control& c) { return c.description.field == field; });
    if (field == 0 || found == m_controls.end())
        throw std::invalid_argument(m_label + " has no control " + std::to_string(field));
    return *found;
}

const HeadlessWindow::Control& HeadlessWindow::control(int field) const {
    return const_cast<HeadlessWindow*>(this)->control(field);
}

std::string HeadlessWindow::textOf(const Control& c) {
    if (c.list) return std::to_string(c.list->selectedLine());
    if (c.description.kind == ControlKind::Sheet) return std::to_string(c.frontTab);
    return c.text;
}

void HeadlessWindow::show(Control& c, const std::string& value) {
    const int number = std::atoi(value.c_str());
    if (c.list) {
        c.list->setSelectedLine(number);
    } else if (c.description.kind == ControlKind::Sheet) {
        if (number >= 1 && number <= c.tabs) c.frontTab = number;
    } else {
        showText(c, value);
    }
}

bool HeadlessWindow::putTabInFront(Control& sheet, int number) {
    if (sheet.frontTab == number) return false;
    sheet.frontTab = number;
    if (sheet.binding >= 0) m_bindings[sheet.binding].write(std::to_string(number));
    return true;
}

void HeadlessWindow::bringTabForward(const Control& c) {
    if (c.tab < 0) return;
    const Control& tab = m_controls[c.tab];
    if (tab.tabNumber > 0) putTabInFront(m_controls[tab.description.parent], tab.tabNumber);
}

void HeadlessWindow::display(int field) {
    auto refresh = [this](Control& c) {
        if (c.binding >= 0) show(c, m_bindings[c.binding].read());
    };
    if (field != 0) return refresh(control(field));
    for (Control& c : m_controls)
        refresh(c);
}

void HeadlessWindow::change(int field, const std::string& value) {
    Control& c = control(field);
    if (c.binding >= 0) m_bindings[c.binding].write(value);
    show(c, value);
}

std::string HeadlessWindow::contents(int field) const {
    return m_destroyed ? std::string() : textOf(control(field));
}

void HeadlessWindow::update(int field) {
    Control& c = control(field);
    if (c.binding >= 0) m_bindings[c.binding].write(textOf(c));
}

void HeadlessWindow::select(int field) {
    auto found = std::find_if(m_controls.begin(), m_controls.end(),
                              [field](const Control& c) { return c.description.field == field; });
    if (found == m_controls.end()) control(field);  // throws
    // A prompt hands the focus to the control after it.
    if (found->description.kind == ControlKind::Prompt && found + 1 != m_controls.end()) ++found;
    const int target = found->description.field;
    if (m_destroyed) return;
    bringTabForward(*found);
    if (target == m_focus) return;
    m_focus = target;
    queue({EventKind::Selected, target});
}

void HeadlessWindow::setEnabled(int field, bool enabled) {
    control(field).enabled = enabled;
}
bool HeadlessWindow::enabled(int field) const {
    return control(field).enabled;
}
void HeadlessWindow::setHidden(int field, bool hidden) {
    control(field).hidden = hidden;
}
bool HeadlessWindow::hidden(int field) const {
    return control(field).hidden;
}

void HeadlessWindow::setText(int field, const std::string& text) {
    if (field == 0)
        m_title = text;
    else
        showText(control(field), text);
}

Rect HeadlessWindow::geometry(int field) const {
    return field == 0 ? m_rect : control(field).rect;
}

void HeadlessWindow::setGeometry(int field, Rect rect) {
    if (field == 0)
        m_rect = rect;
    else
        control(field).rect = rect;
}

void HeadlessWindow::setTimer(int hundredths) {
    m_timer = hundredths;
    m_elapsed = 0;
}

void HeadlessWindow::addAlertKey(int field, int key) {
    if (field != 0) control(field);
    m_alertKeys.add(field, key);
}

HeadlessList& HeadlessWindow::list(int field) {
    Control& c = control(field);
    if (!c.list)
        throw std::invalid_argument(m_label + " control " + std::to_string(field) +
                                    " is not a list");
    return *c.list;
}

void HeadlessWindow::destroy() {
    if (m_destroyed) return;
    std::vector<HeadlessWindow*> owned;
    for (HeadlessWindow* w : m_system.windows())
        if (w->m_owner == this) owned.push_back(w);
    for (auto w = owned.rbegin(); w != owned.rend(); ++w)
        (*w)->destroy();
    m_destroyed = true;
    m_system.gone(*this);
    m_events.windowGone();
}

std::string HeadlessWindow::shown(int field) const {
    const Control& c = control(field);
    const std::string text = textOf(c);
    return c.description.password ? std::string(text.size(), '*') : text;
}

void HeadlessWindow::tick(int hundredths) {
    if (m_timer <= 0) return;
    m_elapsed += hundredths;
    for (; m_elapsed >= m_timer; m_elapsed -= m_timer)
        queue({EventKind::Timer});
}

void HeadlessWindow::ownedGone(HeadlessWindow& owned) {
    if (owned.m_owner == this) --m_modalChildren;
}

}  // namespace rt::headless
