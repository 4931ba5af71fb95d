// Reading typed text back through pictures; see picture_input.h for what is accepted.
#include "runtime/picture_input.h"

#include <limits>
#include <optional>

#include "runtime/picture_format.h"
#include "runtime/utf8_text.h"

namespace rt {
namespace {

ParseError refuse(std::size_t offset, std::string message) {
    return ParseError{offset, std::move(message)};
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Folds ASCII letters only, whatever the C locale; bytes of other letters must match exactly, so
// an accented capital does not match its small form.
char lowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    // An empty prefix never matches; otherwise an empty month name or designator in the locale
    // would match whatever was typed. It also makes equalsNoCase() false for two empty texts.
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (lowerAscii(text[i]) != lowerAscii(prefix[i])) return false;
    return true;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && startsWithNoCase(a, b);
}

// Steps over the text left to right, keeping the offset of the original text for errors.
class Scanner {
public:
    // Blanks at the end are cut from the view while those at the front are stepped over, so m_pos
    // stays an offset into the text as it was passed in.
    Scanner(std::string_view text) : m_text(text) {
        while (!m_text.empty() && m_text.back() == ' ')
            m_text.remove_suffix(1);
        skipBlanks();
    }

    bool atEnd() const { return m_pos == m_text.size(); }
    std::size_t offset() const { return m_pos; }
    std::string_view rest() const { return m_text.substr(m_pos); }
    // The '\0' at the end lets take() and digits() stop there without a bounds test of their own.
    char peek() const { return atEnd() ? '\0' : m_text[m_pos]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++m_pos;
        return true;
    }
    // Does not check the end: the caller must already have matched `count` bytes, or atEnd() would
    // no longer recognise the end.
    void skip(std::size_t count) { m_pos += count; }
    void skipBlanks() {
        while (take(' ')) {
        }
    }
    // May return an empty view; callers test the length themselves.
    std::string_view digits() {
        std::size_t from = m_pos;
        while (isDigit(peek()))
            ++m_pos;
        return m_text.substr(from, m_pos - from);
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// The digits as a magnitude no larger than limit; nullopt beyond it.
std::optional<std::uint64_t> magnitudeOf(std::string_view digits, std::uint64_t limit) {
    std::uint64_t value = 0;
    for (char d : digits) {
        auto digit = static_cast<std::uint64_t>(d - '0');
        // Tests before multiplying, so nothing wraps. With a limit of 25 and value 2, digit 5
        // passes since (25 - 5) / 10 is 2, while digit 6 fails since (25 - 6) / 10 is 1. The limit
        // must be at least 9, or limit - digit could wrap.
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

ParseResult<std::int64_t> readInteger(std::string_view text, bool grouping) {
    Scanner in(text);
    if (in.atEnd()) return std::int64_t{0};
    bool negative = in.take('-');
    std::string digits(in.digits());
    if (digits.empty()) return refuse(in.offset(), "digit expected");
    // Separators are optional, but once one appears the grouping must be right throughout: "1234"
    // and "1,234" are read, "1234,567" and "1,23" are refused. Without grouping a comma is left in
    // place and refused by the end test below.
    if (grouping && in.peek() == ',') {
        if (digits.size() > 3) return refuse(in.offset(), "separators must group by three");
        while (in.take(',')) {
            std::string_view group = in.digits();
            if (group.size() != 3) return refuse(in.offset(), "separators must group by three");
            digits += group;
        }
    }
    if (!in.atEnd()) return refuse(in.offset(), "digit expected");
    constexpr auto kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    // A negative number may reach one further than a positive one, so that the lowest int64 can be
    // read.
    auto magnitude = magnitudeOf(digits, negative ? kMax + 1 : kMax);
    if (!magnitude) return refuse(0, "number too large");
    // The subtraction is done unsigned because a magnitude of 2^63 has no positive int64 to
    // negate.
    if (negative) return static_cast<std::int64_t>(0 - *magnitude);
    return static_cast<std::int64_t>(*magnitude);
}

// The digits of text laid out exactly as the pattern shows them; nullopt when the text
// is not the pattern's layout.
std::optional<std::string> patternDigits(std::string_view layout, std::string_view text) {
    // Compares byte lengths, which keeps the index valid in both texts in the loop below.
    if (text.size() != layout.size()) return std::nullopt;
    std::string digits;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        char c = text[i];
        if (layout[i] == '#' || layout[i] == '<') {
            // A blank counts only at '<' and only before the first digit, so " 9:05" in "<#:##"
            // gives "905", while a gap after a digit or a blank at '#' rejects the text.
            if (isDigit(c))
                digits += c;
            else if (!(c == ' ' && layout[i] == '<' && digits.empty()))
                return std::nullopt;
        } else if (c != layout[i]) {
            return std::nullopt;
        }
    }
    // Reached without digits only if every digit position is '<' and was left blank, which is how
    // such a pattern is read as zero.
    return digits.empty() ? "0" : digits;
}

ParseResult<PictureValue> readNumberInput(const Picture& picture, std::string_view text) {
    bool pattern = picture.kind == PictureKind::Pattern;
    std::optional<std::string> laidOut;
    if (pattern) laidOut = patternDigits(picture.layout, text);
    // A text that is not in the pattern's layout is tried as a bare number. For "<#:##", " 9:05"
    // and "905" both give 905, but "9:05" is one character short of the layout and is then refused
    // at its colon.
    auto number =
        readInteger(laidOut ? std::string_view(*laidOut) : text, !pattern && picture.grouping);
    if (!number.ok()) return number.error();
    // Formatting the number is the test of fit, so an accepted number can be shown by the same
    // picture. This is also where a negative number typed for a pattern is refused.
    if (!tryFormatNumber(picture, number.value()))
        return refuse(0, "number does not fit the picture");
    return ParseResult<PictureValue>(std::in_place, number.value());
}

ParseResult<PictureValue> readDate(std::string_view text, const PictureLocale& locale) {
    Scanner in(text);
    unsigned month = 0;
    std::size_t nameLength = 0;
    for (unsigned m = 0; m < locale.monthNames.size(); ++m) {
        const std::string& name = locale.monthNames[m];
        // The longest matching name wins whatever its place in the list, so a month whose name
        // begins another's does not hide the longer one.
        if (name.size() > nameLength && startsWithNoCase(in.rest(), name)) {
            month = m + 1;
            nameLength = name.size();
        }
    }
    if (month == 0) return refuse(in.offset(), "month name expected");
    in.skip(nameLength);
    if (!in.take(' ')) return refuse(in.offset(), "blank expected after the month");
    in.skipBlanks();
    std::string_view day = in.digits();
    if (day.empty() || day.size() > 2) return refuse(in.offset(), "day expected");
    std::size_t yearOffset = in.offset();
    // A blank may stand in for the comma, so "December 5 2026" is read as well as "December 5,
    // 2026".
    if (!in.take(',') && !in.take(' ')) return refuse(yearOffset, "comma expected");
    in.skipBlanks();
    // Set again after the blanks, so that a bad year is reported where it begins and not at the
    // comma.
    yearOffset = in.offset();
    std::string_view year = in.digits();
    if (year.size() != 4 || !in.atEnd()) return refuse(yearOffset, "four-digit year expected");
    // The length checks above leave one or two digits for the day and four for the year, so stoi()
    // can neither throw nor overflow.
    std::chrono::year_month_day date{
        std::chrono::year{std::stoi(std::string(year))}, std::chrono::month{month},
        std::chrono::day{static_cast<unsigned>(std::stoi(std::string(day)))}};
    // Catches what the single parts cannot show, such as February 30, and the year 0000; the
    // offset is 0 because no one part is at fault.
    if (!date.ok() || static_cast<int>(date.year()) < 1) return refuse(0, "no such date");
    return ParseResult<PictureValue>(std::in_place, date);
}

ParseResult<PictureValue> readTime(std::string_view text, const PictureLocale& locale) {
    Scanner in(text);
    std::string_view hourDigits = in.digits();
    if (hourDigits.empty() || hourDigits.size() > 2) return refuse(in.offset(), "hour expected");
    if (!in.take(':')) return refuse(in.offset(), "colon expected");
    std::size_t minuteOffset = in.offset();
    std::string_view minuteDigits = in.digits();
    if (minuteDigits.size() != 2) return refuse(minuteOffset, "two-digit minutes expected");
    int hour = std::stoi(std::string(hourDigits));
    int minute = std::stoi(std::string(minuteDigits));
    if (minute > 59) return refuse(minuteOffset, "minutes beyond 59");
    in.skipBlanks();
    std::size_t designatorOffset = in.offset();
    // Without a designator the hour is read on the 24-hour clock, so "0:30" is accepted here but
    // "0:30 AM" is refused below.
    if (in.atEnd()) {
        if (hour > 23) return refuse(0, "hour beyond 23");
    } else {
        bool am = equalsNoCase(in.rest(), locale.am);
        bool pm = equalsNoCase(in.rest(), locale.pm);
        if (!am && !pm) return refuse(designatorOffset, "AM or PM expected");
        if (hour < 1 || hour > 12) return refuse(0, "hour must be 1 to 12");
        // The remainder turns 12 into 0 before the half day is added: 12 AM gives 0, 12 PM gives
        // 12 and 9 PM gives 21.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return ParseResult<PictureValue>(std::in_place, std::chrono::minutes{hour * 60 + minute});
}

}  // namespace

ParseResult<PictureValue> readInput(const Picture& picture, std::string_view text,
                                    const PictureLocale& locale) {
    switch (picture.kind) {
        case PictureKind::Text:
            // The limit counts characters but the refusal's offset counts bytes, hence the size of
            // the prefix that fits: "abcd" in "@s3" is refused at offset 3.
            if (utf8Length(text) > static_cast<std::size_t>(picture.width))
                return refuse(utf8Prefix(text, static_cast<std::size_t>(picture.width)).size(),
                              "text longer than its field");
            return ParseResult<PictureValue>(std::in_place, std::string(text));
        case PictureKind::Number:
        case PictureKind::Pattern:
            return readNumberInput(picture, text);
        case PictureKind::Date:
            return readDate(text, locale);
        case PictureKind::Time:
            return readTime(text, locale);
    }
    // Reached only when `kind` holds a value outside the enumeration.
    return refuse(0, "unknown picture");
}

}  // namespace rt
