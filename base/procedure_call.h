// ProcedureCall: the procedure call protocol as a called procedure sees it. Constructing it
// takes the caller's request (CallRequest, cleared) and answers "cancelled" until the procedure
// says otherwise; destroying it hands the response back in CallResponse. A right-button key
// code still pending from the click that opened the procedure is discarded, so that it does not
// reach the new window.
#pragma once

#include <cstdint>

#include "runtime/program.h"

namespace rt {
class ThreadContext;
}

namespace app {

class ProcedureCall {
public:
    explicit ProcedureCall(rt::ThreadContext& context);
    ProcedureCall(const ProcedureCall&) = delete;
    ProcedureCall& operator=(const ProcedureCall&) = delete;
    ~ProcedureCall();

    // The request the procedure was called with (ProcRequest), 0 for none.
    std::int32_t request() const noexcept { return m_request; }
    void respond(std::int32_t response) noexcept { m_response = response; }

private:
    rt::Program& m_program;
    std::int32_t m_request;
    std::int32_t m_response = rt::CallCancelled;
};

}  // namespace app
