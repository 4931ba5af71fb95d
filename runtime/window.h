// Window: a procedure's open window and its event loop.
//
//     rt::Window win(ctx, description, {rt::bind(name), rt::bind(count)});
//     while (rt::Event ev = co_await win.accept()) { ... }
//
// The window opens in the constructor (modal to the thread's topmost window, if any) and
// closes in the destructor or close(). The bindings pair with the bound controls (those that
// name a variable) in description order; a list of another length throws
// std::invalid_argument. accept() suspends the procedure until the window has
// an event; it yields the empty event once the window is closed or destroyed from outside.
// While the program closes down (Runtime::closeDown) a new window's OpenWindow is followed by
// CloseDown.
//
// The accept-all pass (acceptAll()) walks the bound controls in description order, skipping
// disabled and hidden ones: each is written back to its variable and yields Accepted; when
// all pass, Completed follows. A required control that is blank ends the pass and gets the
// focus instead, as does any select() by the procedure. inAcceptAll() is true until the pass
// ends.
//
// list(field) answers a list control's rows and page. Once the window is closed or destroyed
// from outside it answers one shared inert list instead, which holds no rows, ignores every
// change and answers 0, empty and false, so a procedure needs no checks of its own. Do not keep
// the reference across a wait: the window may be gone when the procedure resumes.
//
// The window is its own PlacedWindow, so SaveWindowPlace and RestoreWindowPlace act on it.
#pragma once

#include <coroutine>
#include <memory>
#include <string>
#include <vector>

#include "runtime/binding.h"
#include "runtime/event.h"
#include "runtime/event_queue.h"
#include "runtime/geometry.h"
#include "runtime/list_peer.h"
#include "runtime/placed_window.h"
#include "runtime/window_description.h"
#include "runtime/window_peer.h"

namespace rt {

class ThreadContext;

class Window : public PlacedWindow {
public:
    Window(ThreadContext& context, const WindowDescription& description,
           std::vector<Binding> bindings = {});
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window() override;

    class Accept {
    public:
        explicit Accept(Window& window) noexcept : m_window(window) {}
        bool await_ready() { return m_window.hasNext(); }
        template <typename P>
        void await_suspend(std::coroutine_handle<P> waiter) noexcept {
            m_window.m_events.wakeup().park(waiter);
        }
        Event await_resume() {
            m_window.m_events.wakeup().resumed();
            return m_window.m_events.take();
        }

    private:
        Window& m_window;
    };
    // The next event; the empty event when the window is gone.
    Accept accept() noexcept { return Accept(*this); }

    void close();
    bool isOpen() const noexcept { return m_peer && !m_events.gone(); }
    // The window system's side of the window; null once it is closed.
    WindowPeer* peer() const noexcept { return m_peer.get(); }

    void display(int field = 0);
    void change(int field, const std::string& value);
    std::string contents(int field) const;
    void select(int field);
    int focus() const;
    // Writes the text of the control being typed into, which it hands over only when the
    // focus leaves it, to its variable.
    void takeFocusedText();
    void acceptAll();
    bool inAcceptAll() const noexcept { return m_passNext >= 0; }

    // Queues an event for this window's own loop.
    void post(EventKind kind, int field = 0);

    void enable(int field, bool enabled = true);
    void disable(int field) { enable(field, false); }
    bool enabled(int field) const;
    void hide(int field, bool hidden = true);
    void unhide(int field) { hide(field, false); }
    bool hidden(int field) const;
    void setText(int field, const std::string& text);
    Rect geometry(int field = 0) const;
    void setGeometry(int field, Rect rect);
    void setTimer(int hundredths);
    void addAlertKey(int key, int field = 0);
    ListPeer& list(int field);

    // Run-time controls, images, the status bar, spin ranges: see WindowPeer.
    void createControl(const ControlDescription& control);
    void destroyControl(int field);
    Size imageSize(int field) const;
    void setImageSize(int field, Size size);
    void setScrollBars(int field, bool horizontal, bool vertical);
    void setStatusText(int section, const std::string& text);
    std::string statusText(int section) const;
    void setRange(int field, int low, int high);
    void setMinimumWidth(int width);

    // PlacedWindow, for the placement memory; a closed window answers an empty rect and
    // ignores changes.
    Rect rect() const override;
    void setRect(const Rect& rect) override;
    Rect normalRect() const override;
    bool isMaximised() const override;
    void setMaximised(bool maximised) override;
    bool isMinimised() const override;
    bool isResizable() const override;

private:
    // Feeds the next step of an accept-all pass when nothing else is queued; true when an
    // event (or the window's end) is there to take.
    bool hasNext();
    void stepAcceptAll();
    void endAcceptAll() noexcept { m_passNext = -1; }

    ThreadContext& m_context;
    WindowDescription m_description;
    EventQueue m_events;
    std::unique_ptr<WindowPeer> m_peer;
    int m_passNext = -1;  // index into the description's controls; -1 outside a pass
};

}  // namespace rt
