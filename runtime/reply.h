// Reply<T>: an answer that arrives later, such as the button pressed in a message box or the
// item chosen in a popup menu. The platform keeps one copy and calls set(); the procedure
// awaits another. Awaiting a reply that is already set does not suspend.
// Invariant: a reply is set at most once; setting it after the waiting procedure was
// destroyed does nothing.
#pragma once

#include <cassert>
#include <coroutine>
#include <memory>
#include <optional>
#include <utility>

#include "runtime/wakeup.h"

namespace rt {

template <typename T>
class Reply {
public:
    explicit Reply(Scheduler& scheduler) : m_state(std::make_shared<State>(scheduler)) {}

    void set(T value) {
        assert(!m_state->value && "a reply is set once");
        m_state->value.emplace(std::move(value));
        m_state->wakeup.wake();
    }
    bool isSet() const noexcept { return m_state->value.has_value(); }

    bool await_ready() const noexcept { return isSet(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> waiter) noexcept {
        m_state->wakeup.park(waiter);
    }
    T await_resume() {
        m_state->wakeup.resumed();
        return *m_state->value;
    }

private:
    struct State {
        explicit State(Scheduler& scheduler) : wakeup(scheduler) {}
        std::optional<T> value;
        Wakeup wakeup;
    };

    std::shared_ptr<State> m_state;
};

}  // namespace rt
