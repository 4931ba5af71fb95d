#include "base/procedure_call.h"

#include "runtime/key_codes.h"
#include "runtime/thread_context.h"
#include "runtime/window_system.h"

namespace app {

ProcedureCall::ProcedureCall(rt::ThreadContext& context)
    : m_program(context.program()), m_request(m_program.callRequest) {
    m_program.callRequest = 0;
    m_program.callResponse = 0;
    if (context.windows().keyCode() == rt::key::MouseRight) context.windows().setKeyCode(0);
}

ProcedureCall::~ProcedureCall() {
    m_program.callResponse = m_response == 0 ? rt::CallCancelled : m_response;
}

}  // namespace app
