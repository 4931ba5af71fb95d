// The window systems' common contract (window_system_contract.h): the suite's fixture. Its cases
// lie in window_contract_controls.cpp, window_contract_lists.cpp and window_contract_windows.cpp.
#include "tests/runtime/window_system_contract.h"

#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace rt::contract {

std::string backendName(const testing::TestParamInfo<const Backend*>& info) {
    return info.param->name;
}

void PrintTo(const Backend* backend, std::ostream* out) {
    *out << backend->name;
}

WindowSystemContract::WindowSystemContract() : m_driver(GetParam()->make()) {}

// Owned windows close before their owners.
WindowSystemContract::~WindowSystemContract() {
    while (!m_windows.empty())
        m_windows.pop_back();
}

WindowPeer& WindowSystemContract::open(const WindowDescription& described,
                                       std::vector<Binding> bindings, WindowPeer* owner) {
    Opened& added = m_windows.emplace_back();
    added.events = std::make_unique<EventQueue>(m_scheduler);
    added.peer = system().open(described, std::move(bindings), owner, *added.events);
    m_driver->show(*added.peer);
    take(*added.peer);
    return *added.peer;
}

WindowSystemContract::Opened& WindowSystemContract::opened(WindowPeer& window) {
    for (Opened& o : m_windows)
        if (o.peer.get() == &window) return o;
    throw std::logic_error("the window was not opened by the test");
}

void WindowSystemContract::close(WindowPeer& window) {
    opened(window).peer.reset();
    std::erase_if(m_windows, [](const Opened& o) { return !o.peer; });
}

std::vector<Event> WindowSystemContract::take(WindowPeer& window) {
    m_driver->settle();
    EventQueue& events = *opened(window).events;
    std::vector<Event> taken;
    while (!events.empty())
        taken.push_back(events.take());
    return taken;
}

std::vector<Event> WindowSystemContract::take(WindowPeer& window, EventKind kind) {
    std::vector<Event> all = take(window);
    std::erase_if(all, [kind](const Event& e) { return e.kind != kind; });
    return all;
}

}  // namespace rt::contract
