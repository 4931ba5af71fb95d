// A list of users on the browse engine, for the tests: the user list's window, one order by
// name, one column, and a form that writes the buffer as the test says, without a window.
#pragma once

#include <string>
#include <vector>

#include "browse/browse_engine.h"

namespace browse::test {

// What the form did and what it does next.
struct FormScript {
    std::vector<int> requests;  // the requests it was called with
    std::string name;           // the name an insert or change writes
    bool completes = true;
};

rt::Task<void> RunUserList(rt::ThreadContext& context, FormScript* form);

}  // namespace browse::test
