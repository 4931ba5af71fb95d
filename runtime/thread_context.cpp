// A thread's services and window stack.
#include "runtime/thread_context.h"

#include <algorithm>

#include "runtime/popup_menu.h"
#include "runtime/runtime.h"
#include "runtime/window.h"
#include "runtime/window_system.h"

namespace rt {

// Connects one thread to the shared runtime: construction enrols the context, destruction takes it
// out again, and the program, window system and scheduler are fetched from the runtime on each
// call. Message, popup and print follow one path: a Reply is made on the scheduler, passed to the
// window system with the request, and returned for the procedure to await.
ThreadContext::ThreadContext(Runtime& runtime, int thread) : m_runtime(runtime), m_thread(thread) {
    m_runtime.enrol(*this);
}

ThreadContext::~ThreadContext() {
    m_runtime.leave(*this);
}

Program& ThreadContext::program() noexcept {
    return m_runtime.program();
}
WindowSystem& ThreadContext::windows() noexcept {
    return m_runtime.windows();
}
Scheduler& ThreadContext::scheduler() noexcept {
    return m_runtime.scheduler();
}

int ThreadContext::start(Procedure procedure) {
    return m_runtime.start(std::move(procedure));
}

Reply<int> ThreadContext::message(const MessageBox& box) {
    Reply<int> answer(scheduler());
    windows().showMessage(box, topWindow() ? topWindow()->peer() : nullptr, answer);
    return answer;
}

Reply<int> ThreadContext::popup(std::string_view items) {
    Reply<int> answer(scheduler());
    windows().showPopup(PopupMenu::parse(items), answer);
    return answer;
}

Reply<PrintResult> ThreadContext::print(const std::vector<std::string>& files,
                                        const std::string& title) {
    Reply<PrintResult> answer(scheduler());
    windows().printPages(files, title, topWindow() ? topWindow()->peer() : nullptr, answer);
    return answer;
}

Reply<int> ThreadContext::halt(const std::string& text) {
    windows().halt(text);
    // Unlike the replies above, this one is not handed to the window system, so nothing there can
    // answer it.
    return Reply<int>(scheduler());
}

void ThreadContext::removeWindow(Window& window) {
    // Erases by address, so a window may leave from the middle of the stack; one not listed
    // changes nothing.
    std::erase(m_windows, &window);
}

}  // namespace rt
