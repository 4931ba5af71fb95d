// The block cipher of files with an owner password.
//
// Every byte the store reads or writes passes through it in 64-byte blocks, each read as
// 16 little-endian 32-bit words and enciphered on its own with the file's key schedule.
//
// The key schedule is made from the password bytes P[0..n-1] (the Windows-1252 bytes of the
// owner password without its trailing spaces):
//   1. the cycle P[1], ..., P[n-1], 0, P[0], P[1], ... (the password and a zero byte,
//      repeated, from its second byte on);
//   2. byte i of the cycle (i = 0..63), plus i, goes to position (i * kScheduleStride) mod 64;
//   3. the 64 bytes are enciphered twice with themselves as key and block.
// kScheduleStride is part of the file format: files made with another stride do not open.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace vtx {

inline constexpr std::size_t kCipherBlock = 64;
inline constexpr std::size_t kScheduleStride = 23;  // odd: reaches all 64 positions

class Cipher {
public:
    // password: at least one byte.
    explicit Cipher(std::string_view password);

    // Both work in place on whole 64-byte blocks.
    void encipher(std::span<std::uint8_t> blocks) const;
    void decipher(std::span<std::uint8_t> blocks) const;

    const std::array<std::uint32_t, 16>& schedule() const { return m_key; }

private:
    std::array<std::uint32_t, 16> m_key{};
};

}  // namespace vtx
