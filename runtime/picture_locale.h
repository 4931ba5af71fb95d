// The words that date and time pictures show: month names and the AM/PM designators.
// English by default; the window layer may fill them from the system's locale.
#pragma once

#include <array>
#include <string>

namespace rt {

struct PictureLocale {
    std::array<std::string, 12> monthNames{"January",   "February", "March",    "April",
                                           "May",       "June",     "July",     "August",
                                           "September", "October",  "November", "December"};
    std::string am = "AM";
    std::string pm = "PM";
};

}  // namespace rt
