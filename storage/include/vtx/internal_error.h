// Internal consistency failures of the store.
//
// Each check that can fail carries a fixed number (the "vtxbt line"). A failed check calls
// the one installed handler. The program's handler shows the runtime error box and ends
// the process with status 2; the default handler, used by tools and tests, returns, and
// the store then fails the operation with 36 "Invalid Data File" and refuses further
// operations until it is reopened. A damaged file therefore never crashes a tool.
#pragma once

#include <functional>

namespace vtx {

using InternalErrorHandler = std::function<void(int number)>;

// Installs the handler for every store of the process and returns the previous one.
InternalErrorHandler setInternalErrorHandler(InternalErrorHandler handler);

// While an object of this class lives, failed checks on this thread skip the handler and
// only fail the operation.
class QuietInternalErrors {
public:
    QuietInternalErrors();
    ~QuietInternalErrors();
    QuietInternalErrors(const QuietInternalErrors&) = delete;
    QuietInternalErrors& operator=(const QuietInternalErrors&) = delete;
};

}  // namespace vtx
