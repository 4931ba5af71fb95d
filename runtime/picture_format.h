// Display of values through pictures (see picture.h for the forms).
//
// Values are held as: text as UTF-8 std::string; numbers as std::int64_t; dates as
// std::chrono::year_month_day; times of day as std::chrono::minutes since midnight.
//
// A number that does not fit its positions is shown as '#' in every digit position (a
// pattern keeps its literal characters), so a wrong figure is never shown. Negative
// numbers carry a '-' before the first digit, inside the width; patterns have no place
// for a sign, so a negative number overflows them.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/picture.h"
#include "runtime/picture_locale.h"

namespace rt {

// The first picture.width characters of text (Text pictures).
std::string formatText(const Picture& picture, std::string_view text);

// The number laid out in a Number or Pattern picture; nullopt when it does not fit.
std::optional<std::string> tryFormatNumber(const Picture& picture, std::int64_t value);

// The number in a Number or Pattern picture, overflow shown as '#'; empty for other kinds.
std::string formatNumber(const Picture& picture, std::int64_t value);

// The date picture: "December 5, 2026"; empty for a date that is not valid or whose year is outside
// 1-9999.
std::string formatDate(std::chrono::year_month_day date, const PictureLocale& locale);

// The time picture, " 9:05 PM": the hour blank-padded to two positions and the designator padded to
// the longer of the two, so every time takes the same width; empty outside 0:00-23:59.
std::string formatTime(std::chrono::minutes sinceMidnight, const PictureLocale& locale);

}  // namespace rt
