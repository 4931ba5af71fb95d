// WaitCursor: shows the wait cursor for as long as it lives, while a write routine or a page
// rebuild runs.
#pragma once

#include "runtime/thread_context.h"
#include "runtime/window_system.h"

namespace app {

class WaitCursor {
public:
    explicit WaitCursor(rt::ThreadContext& context) : m_context(context) {
        m_context.windows().setWaitCursor(true);
    }
    ~WaitCursor() { m_context.windows().setWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    rt::ThreadContext& m_context;
};

}  // namespace app
