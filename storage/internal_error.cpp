// The process-wide handler of internal consistency failures.
#include <utility>

#include "storage/internal_check.h"

namespace vtx {

namespace {
InternalErrorHandler& currentHandler() {
    static InternalErrorHandler handler;
    return handler;
}

thread_local int quietDepth = 0;
}  // namespace

QuietInternalErrors::QuietInternalErrors() {
    ++quietDepth;
}
QuietInternalErrors::~QuietInternalErrors() {
    --quietDepth;
}

InternalErrorHandler setInternalErrorHandler(InternalErrorHandler handler) {
    return std::exchange(currentHandler(), std::move(handler));
}

void reportInternalError(int number) {
    const auto& handler = currentHandler();
    if (handler && quietDepth == 0) handler(number);
}

void raiseInternalError(int number) {
    reportInternalError(number);
    throw InternalError{number};
}

}  // namespace vtx
