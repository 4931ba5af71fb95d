#include "base/window_steps.h"

#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "runtime/window_system.h"

namespace app {

void refresh(rt::Window& window) {
    if (!window.inAcceptAll()) window.display();
}

bool commonWindowStep(rt::ThreadContext& context, rt::Window& window, const rt::Event& event,
                      int firstField) {
    switch (event.kind) {
        case rt::EventKind::OpenWindow:
            refresh(window);
            window.select(firstField);
            return true;
        case rt::EventKind::GainFocus:
        case rt::EventKind::Sized:
            // What is being typed is kept: the refresh shows it as the variable's value.
            window.takeFocusedText();
            refresh(window);
            return true;
        case rt::EventKind::Rejected:
            context.windows().beep();
            window.display(event.field);
            window.select(event.field);
            return true;
        default:
            return false;
    }
}

}  // namespace app
