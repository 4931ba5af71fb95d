// Display of text, numbers, dates and times through their pictures.
#include "runtime/picture_format.h"

#include <algorithm>

#include "runtime/utf8_text.h"

namespace rt {
namespace {

bool isDigitPosition(char c) {
    return c == '<' || c == '#';
}

// Decimal digits of the magnitude; unsigned so that the lowest int64 has one too.
std::string magnitudeDigits(std::int64_t value) {
    // Negating in unsigned arithmetic wraps instead of overflowing, so the lowest int64 gives
    // 9223372036854775808.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return std::to_string(magnitude);
}

std::string withThousands(const std::string& digits) {
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits still to come form whole groups of three: in 1234567
        // that is before the 2, with six left, and before the 5, with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// Separators and sign are added before the width is tested, so both use up positions: -1234
// becomes "-1,234", which fits "@n6" but not "@n5".
std::optional<std::string> layNumber(const Picture& picture, std::int64_t value) {
    std::string digits = magnitudeDigits(value);
    std::string shown = picture.grouping ? withThousands(digits) : digits;
    if (value < 0) shown.insert(shown.begin(), '-');
    auto width = static_cast<std::size_t>(picture.width);
    if (shown.size() > width) return std::nullopt;
    shown.insert(shown.begin(), width - shown.size(), ' ');
    return shown;
}

// Fills the digit positions from the right: a position left without a digit shows '0'
// for '#' and a blank for '<'.
std::optional<std::string> layPattern(const Picture& picture, std::int64_t value) {
    if (value < 0) return std::nullopt;
    std::string digits = magnitudeDigits(value);
    if (digits.size() > static_cast<std::size_t>(picture.width)) return std::nullopt;
    std::string shown = picture.layout;
    auto next = digits.rbegin();
    // Literals are stepped over without using up a digit. With 905 in "<#:##" the 5, 0 and 9 fill
    // the '#' positions from the right and '<' turns blank, giving " 9:05".
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (!isDigitPosition(*it)) continue;
        if (next != digits.rend())
            *it = *next++;
        else
            *it = *it == '#' ? '0' : ' ';
    }
    return shown;
}

// Expects a Number or Pattern picture; formatNumber() turns the other kinds away before calling
// it.
std::string overflowMarks(const Picture& picture) {
    if (picture.kind == PictureKind::Number)
        return std::string(static_cast<std::size_t>(picture.width), '#');
    std::string marks = picture.layout;
    std::replace_if(marks.begin(), marks.end(), isDigitPosition, '#');
    return marks;
}

// Pads by characters rather than bytes, so designators with non-ASCII letters still line up.
std::string padded(std::string_view text, std::size_t width) {
    std::string out(text);
    std::size_t length = utf8Length(text);
    if (length < width) out.append(width - length, ' ');
    return out;
}

}  // namespace

std::string formatText(const Picture& picture, std::string_view text) {
    return std::string(utf8Prefix(text, static_cast<std::size_t>(picture.width)));
}

std::optional<std::string> tryFormatNumber(const Picture& picture, std::int64_t value) {
    switch (picture.kind) {
        case PictureKind::Number:
            return layNumber(picture, value);
        case PictureKind::Pattern:
            return layPattern(picture, value);
        default:
            return std::nullopt;
    }
}

std::string formatNumber(const Picture& picture, std::int64_t value) {
    // Other kinds must leave here, since their nullopt from tryFormatNumber() would otherwise be
    // taken for an overflow.
    if (picture.kind != PictureKind::Number && picture.kind != PictureKind::Pattern) return {};
    return tryFormatNumber(picture, value).value_or(overflowMarks(picture));
}

std::string formatDate(std::chrono::year_month_day date, const PictureLocale& locale) {
    int year = static_cast<int>(date.year());
    // Later steps rest on this test: a valid month keeps the index within the twelve names, and a
    // year of at most four digits keeps 4 - size() from wrapping. Year 987 is shown as "0987".
    if (!date.ok() || year < 1 || year > 9999) return {};
    std::string yearDigits = std::to_string(year);
    return locale.monthNames[static_cast<unsigned>(date.month()) - 1] + ' ' +
           std::to_string(static_cast<unsigned>(date.day())) + ", " +
           std::string(4 - yearDigits.size(), '0') + yearDigits;
}

std::string formatTime(std::chrono::minutes sinceMidnight, const PictureLocale& locale) {
    auto total = sinceMidnight.count();
    if (total < 0 || total >= 24 * 60) return {};
    auto hour = total / 60;
    auto minute = total % 60;
    // Both midnight and noon show as 12: hour 0 gives 12, hour 12 gives 12 and hour 13 gives 1.
    auto clockHour = hour % 12 == 0 ? 12 : hour % 12;
    std::string shown = std::to_string(clockHour);
    if (clockHour < 10) shown.insert(shown.begin(), ' ');
    shown += minute < 10 ? ":0" : ":";
    shown += std::to_string(minute);
    shown += ' ';
    shown += padded(hour < 12 ? locale.am : locale.pm,
                    std::max(utf8Length(locale.am), utf8Length(locale.pm)));
    return shown;
}

}  // namespace rt
