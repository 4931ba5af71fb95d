// The lock region of a data file: byte ranges far beyond its data, from 2^31, that
// programs sharing the file lock to keep out of each other's way. Every program computes
// the same offsets, so the layout is part of the file format.
//
//   offset (mod 2^32)      length   held
//   2^31                   1,023    the writer's header lock
//   2^31 + s               1        a reader slot s (0 to 1,022)
//   2^31 + 1,025 + n       1        a held row (n its record number) or a locked table
//                                   (n its table number)
//
// n is the number's 4 key bytes (most significant first) read as a little-endian integer.
// Offsets wrap at 2^32, so a few numbers would land inside the header lock; the issue
// counter never hands those out (lockByteInHeaderRegion), so no held row blocks a writer.
#pragma once

#include <cstdint>

namespace vtx {

inline constexpr std::uint64_t kLockRegionBase = std::uint64_t{1} << 31;
inline constexpr std::uint64_t kHeaderLockLength = 1023;
inline constexpr std::uint64_t kNumberLockBase = kLockRegionBase + 1025;

// The byte that holds a row or a table.
inline std::uint64_t numberLockOffset(std::uint32_t number) {
    const std::uint32_t keyBytesLittleEndian =
        (number >> 24) | ((number >> 8) & 0xFF00) | ((number << 8) & 0xFF0000) | (number << 24);
    return (kNumberLockBase + keyBytesLittleEndian) % (std::uint64_t{1} << 32);
}

// Whether the number's byte falls inside the header lock region (base .. base + 1,024).
inline bool lockByteInHeaderRegion(std::uint32_t number) {
    const std::uint64_t offset = numberLockOffset(number);
    return offset >= kLockRegionBase && offset < kNumberLockBase;
}

}  // namespace vtx
