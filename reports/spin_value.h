// The numbers the report preview's spins take from what they show (their text, as the user left
// it). A spin holds whole numbers from `low` to `high`; `held` is its number until now.
#pragma once

#include <cstdint>
#include <string_view>

namespace reports {

// The shown number when it lies within the range, else `held`.
std::int32_t movedSpinValue(std::string_view shown, std::int32_t held, std::int32_t low,
                            std::int32_t high);
// After a number typed beyond the range: the highest for one too high, the lowest for one too
// low, else `held`.
std::int32_t clampedSpinValue(std::string_view typed, std::int32_t held, std::int32_t low,
                              std::int32_t high);

}  // namespace reports
