// Thumb steps: a page-loaded list has no row count to map its scroll-bar thumb onto, so for
// its current order it spreads 100 key values evenly between the first and the last row's key:
// thumb position p stands for step value p.
//
// A text key steps through a few characters after the prefix that the first and last values
// share, read as the digits of a number in the base of a step alphabet (by default the capital
// letters). A numeric key steps linearly. Entry 1 is always the low value's, entry 100 the
// high value's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace browse {

inline constexpr int kThumbSteps = 100;

// Which characters make up the step alphabet.
namespace step_chars {
inline constexpr int Letters = 1;
inline constexpr int Punctuation = 2;
inline constexpr int Digits = 4;
inline constexpr int CaseSensitive = 8;
}  // namespace step_chars

// The step alphabet for the flags, in character code order; ASCII letters only.
std::string stepAlphabet(int flags);

// The 100 step values of a text key field `width` characters wide, each cut to the width and
// without trailing blanks.
std::array<std::string, kThumbSteps> textSteps(std::string_view low, std::string_view high,
                                               std::size_t width, int flags = step_chars::Letters);

// The 100 step values of a numeric key.
std::array<double, kThumbSteps> numberSteps(double low, double high);

}  // namespace browse
