// ThreadContext: everything that belongs to one started procedure and the modal procedures
// it calls (a "thread"): its number, its open windows, and its own file state.
//
// Invariants: a context lives exactly as long as its thread's top-level task; its windows
// form a stack (a modal callee's window above its caller's), and a window opened while
// another of the thread is open is modal to that one.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/message_box.h"
#include "runtime/print_result.h"
#include "runtime/reply.h"
#include "runtime/slots.h"
#include "runtime/task.h"

namespace rt {

class Runtime;
class Scheduler;
class Window;
class WindowSystem;
struct Program;

class ThreadContext;
// A procedure that can be started on a thread of its own.
using Procedure = std::function<Task<void>(ThreadContext&)>;

class ThreadContext {
public:
    ThreadContext(Runtime& runtime, int thread);
    ThreadContext(const ThreadContext&) = delete;
    ThreadContext& operator=(const ThreadContext&) = delete;
    ~ThreadContext();

    int thread() const noexcept { return m_thread; }
    Runtime& runtime() noexcept { return m_runtime; }
    Program& program() noexcept;
    WindowSystem& windows() noexcept;
    Scheduler& scheduler() noexcept;

    // Starts `procedure` on a new thread; answers its thread number.
    int start(Procedure procedure);

    // Shows a message box modal to the thread's topmost window; await the reply for the button
    // pressed.
    Reply<int> message(const MessageBox& box);
    // Shows a popup menu built from text; await the reply for the item chosen (0: none).
    Reply<int> popup(std::string_view items);
    // Prints page image files as one job (WindowSystem::printPages), blocking the thread's
    // topmost window meanwhile; await the reply for the outcome.
    Reply<PrintResult> print(const std::vector<std::string>& files, const std::string& title);
    // Ends the program through the halt box; awaiting it never resumes the procedure.
    Reply<int> halt(const std::string& text);

    // The thread's use counter of a data file, by the file's name; 0 until first used.
    int& useCount(const std::string& file) { return m_useCounts[file]; }
    // The thread's own values of types the runtime does not know (its instance of each data
    // file); destroyed with the thread, before its use counters.
    Slots& values() noexcept { return m_slots; }

    // The thread's topmost open window, or null.
    Window* topWindow() const noexcept { return m_windows.empty() ? nullptr : m_windows.back(); }
    // The thread's open windows, the first opened first.
    const std::vector<Window*>& openWindows() const noexcept { return m_windows; }
    void pushWindow(Window& window) { m_windows.push_back(&window); }
    void removeWindow(Window& window);

private:
    Runtime& m_runtime;
    int m_thread;
    std::vector<Window*> m_windows;
    std::map<std::string, int, std::less<>> m_useCounts;
    Slots m_slots;
};

}  // namespace rt
