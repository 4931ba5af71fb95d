#include "reports/spin_value.h"

#include "base/decimal_field.h"

namespace reports {

std::int32_t movedSpinValue(std::string_view shown, std::int32_t held, std::int32_t low,
                            std::int32_t high) {
    const std::int64_t number = app::DecimalField::numberIn(shown);
    return number >= low && number <= high ? static_cast<std::int32_t>(number) : held;
}

std::int32_t clampedSpinValue(std::string_view typed, std::int32_t held, std::int32_t low,
                              std::int32_t high) {
    const std::int64_t number = app::DecimalField::numberIn(typed);
    if (number > high) return high;
    if (number < low) return low;
    return held;
}

}  // namespace reports
