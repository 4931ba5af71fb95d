// Task<T>: the coroutine type of every procedure and of every routine that can wait.
//
// A task is lazy: it runs when awaited (started inline inside the caller's co_await) or when
// the scheduler starts it as a top-level task. Invariants:
//  - A caller suspends only when its child really suspended. A child that finishes while it
//    is being started inline returns to the caller through the plain call stack, never by
//    symmetric transfer; that keeps long chains of non-suspending awaits from piling up
//    frames (and avoids a g++ 12 miscompilation of the textbook form).
//  - A suspended coroutine waits on exactly one thing: its awaited child (PromiseBase::child,
//    owned by the waiting frame) or a leaf wait (PromiseBase::wait: the next event, an
//    answer). Destroying a frame withdraws its leaf wait and destroys its child first, so a
//    tree of procedures unwinds innermost first and nothing stays queued for a dead frame.
//  - An exception leaving a coroutine is kept and rethrown in the awaiting caller.
// Coroutine parameters are taken by value: a started task can outlive its caller's temporaries.
#pragma once

#include <cassert>
#include <coroutine>
#include <exception>
#include <optional>
#include <utility>

namespace rt {

class Wakeup;
template <typename T = void>
class Task;

namespace detail {

// Withdraws a leaf wait of a frame that is being destroyed (defined with Wakeup).
void cancelWait(Wakeup* wait) noexcept;

struct PromiseBase {
    std::coroutine_handle<> continuation;  // the awaiting caller; empty for a top-level task
    bool inlineStart = false;              // true while the caller runs us inside its co_await
    std::coroutine_handle<> child;         // the task this frame awaits, owned by this frame
    PromiseBase* childPromise = nullptr;
    Wakeup* wait = nullptr;  // the leaf wait this frame is suspended in
    std::exception_ptr error;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <typename P>
        std::coroutine_handle<> await_suspend(std::coroutine_handle<P> self) noexcept {
            // Resume the caller only when it is really suspended on us.
            PromiseBase& p = self.promise();
            if (p.inlineStart || !p.continuation) return std::noop_coroutine();
            return p.continuation;
        }
        void await_resume() const noexcept {}
    };

    std::suspend_always initial_suspend() const noexcept { return {}; }
    FinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { error = std::current_exception(); }
    void rethrowIfFailed() const {
        if (error) std::rethrow_exception(error);
    }
};

// Destroys a suspended or finished frame: its leaf wait is withdrawn and its child is
// destroyed before the frame itself.
inline void destroyFrame(std::coroutine_handle<> frame, PromiseBase& promise) noexcept {
    if (promise.wait) cancelWait(promise.wait);
    if (promise.child) {
        std::coroutine_handle<> child = std::exchange(promise.child, {});
        destroyFrame(child, *std::exchange(promise.childPromise, nullptr));
    }
    frame.destroy();
}

template <typename T>
struct Promise : PromiseBase {
    std::optional<T> value;

    Task<T> get_return_object() noexcept;
    template <typename U>
    void return_value(U&& result) {
        value.emplace(std::forward<U>(result));
    }
    T take() {
        rethrowIfFailed();
        return std::move(*value);
    }
};

template <>
struct Promise<void> : PromiseBase {
    Task<void> get_return_object() noexcept;
    void return_void() const noexcept {}
    void take() const { rethrowIfFailed(); }
};

// The caller's side of `co_await task`: starts the child inline and takes its result.
template <typename T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::coroutine_handle<Promise<T>> child) noexcept : m_child(child) {}

    bool await_ready() const noexcept { return false; }

    template <typename P>
    bool await_suspend(std::coroutine_handle<P> caller) noexcept {
        m_caller = &caller.promise();
        m_caller->child = m_child;
        m_caller->childPromise = &m_child.promise();
        Promise<T>& p = m_child.promise();
        p.continuation = caller;
        p.inlineStart = true;
        m_child.resume();
        p.inlineStart = false;
        return !m_child.done();
    }

    T await_resume() {
        m_caller->child = {};
        m_caller->childPromise = nullptr;
        struct DestroyAfter {
            std::coroutine_handle<> frame;
            ~DestroyAfter() { frame.destroy(); }
        } destroy{m_child};
        return m_child.promise().take();
    }

private:
    std::coroutine_handle<Promise<T>> m_child;
    PromiseBase* m_caller = nullptr;
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;

    explicit Task(std::coroutine_handle<promise_type> frame) noexcept : m_frame(frame) {}
    Task(Task&& other) noexcept : m_frame(std::exchange(other.m_frame, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            reset();
            m_frame = std::exchange(other.m_frame, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { reset(); }

    // Awaiting hands the frame to the awaiting coroutine, which destroys it after the result.
    detail::TaskAwaiter<T> operator co_await() && noexcept {
        assert(m_frame);
        return detail::TaskAwaiter<T>(std::exchange(m_frame, {}));
    }

    // For the scheduler, which runs top-level tasks itself.
    std::coroutine_handle<> handle() const noexcept { return m_frame; }
    bool done() const noexcept { return m_frame && m_frame.done(); }
    void rethrowIfFailed() const { m_frame.promise().rethrowIfFailed(); }

private:
    void reset() noexcept {
        if (!m_frame) return;
        std::coroutine_handle<promise_type> frame = std::exchange(m_frame, {});
        detail::destroyFrame(frame, frame.promise());
    }

    std::coroutine_handle<promise_type> m_frame;
};

namespace detail {

template <typename T>
Task<T> Promise<T>::get_return_object() noexcept {
    return Task<T>(std::coroutine_handle<Promise<T>>::from_promise(*this));
}

inline Task<void> Promise<void>::get_return_object() noexcept {
    return Task<void>(std::coroutine_handle<Promise<void>>::from_promise(*this));
}

}  // namespace detail

}  // namespace rt
