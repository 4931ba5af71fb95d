// Reading typed text back through a picture. A value that does not fit the picture (too
// long, not a number, too many digits for its positions, not a date or time) is refused;
// the window layer answers a refusal with the rejected event.
//
// The value read has the type its picture shows (see picture_format.h): std::string for
// text, std::int64_t for numbers and patterns, year_month_day for dates, minutes since
// midnight for times.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "runtime/parse_result.h"
#include "runtime/picture.h"
#include "runtime/picture_locale.h"

namespace rt {

using PictureValue =
    std::variant<std::string, std::int64_t, std::chrono::year_month_day, std::chrono::minutes>;

// Text: at most width characters, taken as typed. Numbers: blanks around them are
// ignored, a blank entry is 0, separators must group by three. Patterns: either the
// pattern as displayed or a bare number. Dates: "Month day, year" with the locale's full
// month name in any case. Times: "h:mm" with the locale's designator (any case, blank
// before it optional), or "hh:mm" on the 24-hour clock without one.
ParseResult<PictureValue> readInput(const Picture& picture, std::string_view text,
                                    const PictureLocale& locale);

}  // namespace rt
