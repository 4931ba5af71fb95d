// The owner password of the fuzzer's enciphered seeds: every input is tried without a
// password and with this one.
#pragma once

namespace vtx::fuzz {
inline constexpr const char* kOwnerPassword = "fuzz owner";
}  // namespace vtx::fuzz
