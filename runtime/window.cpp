// Opening and driving a window, and the accept-all pass.
#include "runtime/window.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "runtime/window_system.h"

namespace rt {

namespace {

// Opens a window through the window system, forwards the procedure's calls to its peer and feeds
// the event queue. The peer pointer doubles as the open state: once close() has dropped it,
// setters do nothing and getters answer zero, false or empty values. An accept-all pass is a
// cursor over the controls, which acceptAll() sets to the start and hasNext() moves on whenever
// the queue is empty, so one Accepted event is taken before the next control is looked at.
bool blank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

// The list of a closed window: empty, and every change is ignored. It has no state, so one
// instance serves every window.
class InertList final : public ListPeer {
public:
    void setRows(const std::vector<Row>&) override {}
    int rowCount() const override { return 0; }
    int visibleRows() const override { return 0; }
    int selectedLine() const override { return 0; }
    void setSelectedLine(int) override {}
    std::string format() const override { return {}; }
    bool setFormat(const std::string&) override { return false; }
    void setScrollBarShown(bool) override {}
    bool scrollBarShown() const override { return false; }
    int thumb() const override { return 0; }
    void setThumb(int) override {}
};

}  // namespace

Window::Window(ThreadContext& context, const WindowDescription& description,
               std::vector<Binding> bindings)
    : m_context(context), m_description(description), m_events(context.scheduler()) {
    // Bindings pair with the bound controls in description order; a list of another length
    // would leave controls unbound or bind them to the wrong variables.
    const auto bound = std::ranges::count_if(
        m_description.controls, [](const ControlDescription& c) { return !c.variable.empty(); });
    // Checked before anything is opened or pushed, because a constructor that throws gets no
    // destructor call to undo it. Three bound controls with two bindings throw; controls without a
    // variable are not counted.
    if (static_cast<std::size_t>(bound) != bindings.size())
        throw std::invalid_argument(m_description.label + ": " + std::to_string(bindings.size()) +
                                    " bindings for " + std::to_string(bound) + " bound controls");
    // Read before pushWindow(), after which topWindow() would answer this window itself.
    Window* owner = context.topWindow();
    WindowPeer* ownerPeer = owner ? owner->m_peer.get() : nullptr;
    m_peer = context.windows().open(m_description, std::move(bindings), ownerPeer, m_events);
    context.pushWindow(*this);
    // A window opened while the program closes down ends at once, so no procedure outlives it.
    if (context.runtime().closingDown()) post(EventKind::CloseDown);
}

Window::~Window() {
    close();
}

void Window::close() {
    // A second close, such as the destructor's after an explicit one, stops here.
    if (!m_peer) return;
    // Taken off the stack while the peer still exists, so a later topWindow() cannot lead to a
    // window whose peer is gone.
    m_context.removeWindow(*this);
    m_peer.reset();
    endAcceptAll();
    m_events.windowGone();
}

// A gone window counts as having something next, so a caller is let through even with an empty
// queue. A step that stops at a blank required control queues nothing itself, so the answer can
// still be false after it.
bool Window::hasNext() {
    if (m_events.empty() && inAcceptAll() && !m_events.gone()) stepAcceptAll();
    return !m_events.empty() || m_events.gone();
}

// Queues at most one event per call. The cursor moves past a control before the control is
// examined, so the next call carries on behind it. With three bound, filled controls of which the
// second is disabled, the first call accepts control 0, the second skips 1 and accepts 2, and the
// third queues Completed.
void Window::stepAcceptAll() {
    const std::vector<ControlDescription>& controls = m_description.controls;
    while (m_passNext < static_cast<int>(controls.size())) {
        const ControlDescription& control = controls[m_passNext++];
        if (!control.bound() || !m_peer->enabled(control.field) || m_peer->hidden(control.field))
            continue;
        // An empty text counts as blank just as spaces do. The pass ends here with the control
        // selected and without Completed, so the procedure is not told that the form is finished.
        if (control.required && blank(m_peer->contents(control.field))) {
            endAcceptAll();
            m_peer->select(control.field);
            return;
        }
        // Runs before the event is queued, so the update is already made when the procedure
        // handles Accepted.
        m_peer->update(control.field);
        m_events.push({EventKind::Accepted, control.field});
        return;
    }
    // Without ending the pass first, the next hasNext() on an empty queue would step again and
    // queue another Completed.
    endAcceptAll();
    m_events.push({EventKind::Completed});
}

void Window::display(int field) {
    if (m_peer) m_peer->display(field);
}

void Window::change(int field, const std::string& value) {
    if (m_peer) m_peer->change(field, value);
}

std::string Window::contents(int field) const {
    return m_peer ? m_peer->contents(field) : "";
}

// Selecting a control abandons a running accept-all pass: the remaining controls are not accepted
// and that pass queues no Completed.
void Window::select(int field) {
    endAcceptAll();
    if (m_peer) m_peer->select(field);
}

int Window::focus() const {
    return m_peer ? m_peer->focus() : 0;
}

void Window::takeFocusedText() {
    // Zero is also what focus() answers for a closed window, so neither case reaches update().
    if (const int field = focus(); m_peer && field > 0) m_peer->update(field);
}

// Only sets the cursor; the events come from later hasNext() calls. A call during a pass starts it
// again from the first control.
void Window::acceptAll() {
    if (m_peer) m_passNext = 0;
}

// Does not look at the peer, so the event is handed to the queue even after close().
void Window::post(EventKind kind, int field) {
    m_events.push({kind, field});
}

void Window::enable(int field, bool enabled) {
    if (m_peer) m_peer->setEnabled(field, enabled);
}

// A closed window answers false here and in hidden() alike, so false from hidden() does not prove
// that a control is showing.
bool Window::enabled(int field) const {
    return m_peer && m_peer->enabled(field);
}

void Window::hide(int field, bool hidden) {
    if (m_peer) m_peer->setHidden(field, hidden);
}

bool Window::hidden(int field) const {
    return m_peer && m_peer->hidden(field);
}

void Window::setText(int field, const std::string& text) {
    if (m_peer) m_peer->setText(field, text);
}

Rect Window::geometry(int field) const {
    return m_peer ? m_peer->geometry(field) : Rect{};
}

void Window::setGeometry(int field, Rect rect) {
    if (m_peer) m_peer->setGeometry(field, rect);
}

void Window::setTimer(int hundredths) {
    if (m_peer) m_peer->setTimer(hundredths);
}

void Window::addAlertKey(int key, int field) {
    // The peer takes the field first and the key second, the reverse of this method; both are
    // ints, so a swap would compile unnoticed.
    if (m_peer) m_peer->addAlertKey(field, key);
}

void Window::createControl(const ControlDescription& control) {
    if (m_peer) m_peer->createControl(control);
}

void Window::destroyControl(int field) {
    if (m_peer) m_peer->destroyControl(field);
}

Size Window::imageSize(int field) const {
    return m_peer ? m_peer->imageSize(field) : Size{};
}

void Window::setImageSize(int field, Size size) {
    if (m_peer) m_peer->setImageSize(field, size);
}

void Window::setScrollBars(int field, bool horizontal, bool vertical) {
    if (m_peer) m_peer->setScrollBars(field, horizontal, vertical);
}

void Window::setStatusText(int section, const std::string& text) {
    if (m_peer) m_peer->setStatusText(section, text);
}

std::string Window::statusText(int section) const {
    return m_peer ? m_peer->statusText(section) : std::string();
}

void Window::setRange(int field, int low, int high) {
    if (m_peer) m_peer->setRange(field, low, high);
}

void Window::setMinimumWidth(int width) {
    if (m_peer) m_peer->setMinimumWidth(width);
}

// Callers need no check for a closed window, as they get a list that ignores changes. Fetch the
// list anew after a close() instead of keeping the reference, since it came from the peer that
// close() drops.
ListPeer& Window::list(int field) {
    static InertList inert;
    return isOpen() ? m_peer->list(field) : inert;
}

Rect Window::rect() const {
    return m_peer ? m_peer->rect() : Rect{};
}

void Window::setRect(const Rect& rect) {
    if (m_peer) m_peer->setRect(rect);
}

Rect Window::normalRect() const {
    return m_peer ? m_peer->normalRect() : Rect{};
}

bool Window::isMaximised() const {
    return m_peer && m_peer->isMaximised();
}

void Window::setMaximised(bool maximised) {
    if (m_peer) m_peer->setMaximised(maximised);
}

bool Window::isMinimised() const {
    return m_peer && m_peer->isMinimised();
}

bool Window::isResizable() const {
    return m_peer && m_peer->isResizable();
}

}  // namespace rt
