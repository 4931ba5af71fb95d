// The steps every window of the program takes alike: on opening the first refresh and the
// selection of its first control, a refresh when it regains the focus or is resized, and a
// beep with the control shown and selected again when a typed value is rejected. The
// refresh does nothing while an accept-all pass runs.
#pragma once

#include "runtime/event.h"

namespace rt {
class ThreadContext;
class Window;
}  // namespace rt

namespace app {

void refresh(rt::Window& window);

// Takes the step for the event; false when the event is not one of these.
bool commonWindowStep(rt::ThreadContext& context, rt::Window& window, const rt::Event& event,
                      int firstField);

}  // namespace app
