// Writing a whole buffer to a file descriptor, going on after partial writes and interrupts.
#pragma once

#include <string_view>

namespace rt {

// False (errno set) when a write fails or writes nothing.
bool writeAll(int fd, std::string_view bytes);

}  // namespace rt
