// The texts of the store's error numbers, as the program shows them.
#pragma once

#include <string>

#include "vtx/error_codes.h"

namespace vtx {

// The text of an error number; "Unknown Error Posted : N" for a number without one.
std::string errorText(ErrorCode code);

}  // namespace vtx
