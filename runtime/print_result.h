// PrintResult: how a print job ended.
#pragma once

#include <string>

namespace rt {

enum class PrintOutcome { Printed, Cancelled, Failed };

struct PrintResult {
    PrintOutcome outcome = PrintOutcome::Cancelled;
    std::string failure;  // why, when Failed
};

}  // namespace rt
