// Pictures: the display forms of entries, list columns and report strings, written as a
// leading '@', a case-insensitive letter and the letter's parameters:
//
//   @s<n>        text in a field of n characters; longer text is cut to n
//   @n<w>        number right-aligned in w positions, thousands separated by ','
//   @n_<w>       the same without thousands separators
//   @p<layout>p  pattern: '<' is a digit or a leading blank, '#' a digit, every other
//                character of the layout is printed as written
//   @d4          long date: full month name, day, comma, four-digit year
//   @t3          time: hour of the 12-hour clock, colon, two-digit minutes, AM/PM
//
// A picture outside these forms is refused with the offset of the first character that
// does not fit them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/parse_result.h"
#include "runtime/picture_locale.h"

namespace rt {

enum class PictureKind { Text, Number, Pattern, Date, Time };

struct Picture {
    PictureKind kind = PictureKind::Text;
    std::string source;     // the picture as written, so that it can be written back
    int width = 0;          // Text: characters; Number: positions; Pattern: digit positions
    bool grouping = false;  // Number: thousands separators
    std::string layout;     // Pattern: the text between the delimiting letters
};

ParseResult<Picture> parsePicture(std::string_view text);

// The number of characters the picture's display takes at most, for sizing its control.
std::size_t pictureDisplayWidth(const Picture& picture, const PictureLocale& locale);

}  // namespace rt
