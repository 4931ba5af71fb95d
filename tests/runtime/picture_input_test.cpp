// Typed text read back through pictures: what is taken and what is refused.
#include "runtime/picture_input.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "runtime/picture_format.h"

namespace rt {
namespace {

using namespace std::chrono;

// One row of a table. The expected value is a whole PictureValue, so a row fixes both the kind of
// value that comes out and the value itself.
struct Case {
    std::string_view picture;
    std::string_view typed;
    std::optional<PictureValue> read;  // nullopt: refused
};

// The picture string is parsed first, and an ASSERT that fails leaves only this helper. The
// calling loop goes on with its next row, and the trace names the row that failed.
void expectReads(const Case& c, const PictureLocale& locale = {}) {
    SCOPED_TRACE(testing::Message() << c.picture << " '" << c.typed << "'");
    auto picture = parsePicture(c.picture);
    ASSERT_TRUE(picture.ok());
    auto result = readInput(picture.value(), c.typed, locale);
    // For a refusal only the failure itself counts. Its message and offset are not compared, so
    // they may change without touching the tables.
    if (!c.read) {
        EXPECT_FALSE(result.ok());
        return;
    }
    ASSERT_TRUE(result.ok()) << result.error().message << " at " << result.error().offset;
    // PictureValue is a variant, and its equality compares the alternative held before the
    // content. The number 0 would therefore not pass for an empty text or for zero minutes.
    EXPECT_TRUE(result.value() == *c.read);
}

// These three helpers pick the variant's alternative explicitly. A plain literal such as 12 is an
// int, and becomes the 64-bit number only by passing through number().
PictureValue text(std::string_view s) {
    return std::string(s);
}
PictureValue number(std::int64_t n) {
    return n;
}
// Times are held as minutes since midnight: 21:05 is 21 * 60 + 5 = 1265.
PictureValue clock(int hour, int minute) {
    return minutes{hour * 60 + minute};
}

TEST(PictureInput, TextLongerThanItsFieldIsRefused) {
    // The parentheses matter: with braces this would be a string of two characters, code 20 and
    // 'x'. Both strings must outlive the table, whose rows only hold views of them.
    const std::string twenty(20, 'x');
    const std::string twentyOne(21, 'x');
    const Case cases[] = {
        {"@s20", twenty, text(twenty)},
        {"@s20", twentyOne, std::nullopt},
        {"@s20", "", text("")},
        {"@s30", "  Kept as typed  ", text("  Kept as typed  ")},
        {"@s2", "\xC3\x84\xC3\x96", text("\xC3\x84\xC3\x96")},  // two characters, four bytes
        {"@s2", "\xC3\x84\xC3\x96x", std::nullopt},
    };
    for (const Case& c : cases)
        expectReads(c);
}

// The width limits the number as its picture would show it, with minus sign and separators
// counted. So "-99" fits three positions and "-100" does not. Separators may be left out, but once
// typed they must stand at every group of three: "1,234,567" is read, "1234,567" is not. Blank
// input is zero. The "@n_20" rows hold the exact 64-bit limits, and one above the maximum is
// refused although its 19 digits would fit.
TEST(PictureInput, NumbersMustBeWholeAndFitTheirPositions) {
    const Case cases[] = {
        {"@n4", "12", number(12)},
        {"@n4", "  12  ", number(12)},
        {"@n4", "", number(0)},
        {"@n4", "   ", number(0)},
        {"@n4", "-5", number(-5)},
        {"@n4", "999", number(999)},
        {"@n4", "9999", std::nullopt},  // shown as "9,999"
        {"@n4", "12345", std::nullopt},
        {"@n4", "1,234", std::nullopt},  // shown as "1,234", five positions
        {"@n4", "abc", std::nullopt},
        {"@n4", "1 2", std::nullopt},
        {"@n4", "--1", std::nullopt},
        {"@n4", "-", std::nullopt},
        {"@n4", "1.5", std::nullopt},
        {"@N3", "-99", number(-99)},
        {"@N3", "-100", std::nullopt},
        {"@n5", "1,234", number(1234)},
        {"@n5", "1234", number(1234)},
        {"@n5", "12,34", std::nullopt},
        {"@n5", ",123", std::nullopt},
        {"@n5", "1,23", std::nullopt},
        {"@n5", "1,", std::nullopt},
        {"@n10", "1234,567", std::nullopt},
        {"@n10", "1,234,567", number(1234567)},
        {"@N_10", "1,234", std::nullopt},  // no separators in this picture
        {"@N_10", "9999999999", number(9999999999)},
        {"@N_10", "10000000000", std::nullopt},
        {"@n_20", "-9223372036854775808", number(std::numeric_limits<std::int64_t>::min())},
        {"@n_20", "9223372036854775807", number(std::numeric_limits<std::int64_t>::max())},
        {"@n_20", "9223372036854775808", std::nullopt},
        {"@n_32", "99999999999999999999999", std::nullopt},
    };
    for (const Case& c : cases)
        expectReads(c);
}

// The layout "Page <<<#" is nine characters long: five literal ones and four digit positions.
// "Page    7" matches it position by position, while "Page 7" has only six characters and is
// refused. A bare number may have blanks around it but must fit the digit positions, so 12345 is
// too long for four.
TEST(PictureInput, PatternsTakeTheirLayoutOrABareNumber) {
    const Case cases[] = {
        {"@pPage <<<#p", "Page    7", number(7)},
        {"@pPage <<<#p", "Page 1234", number(1234)},
        {"@pPage <<<#p", "Page    0", number(0)},
        {"@pPage <<<#p", "7", number(7)},
        {"@pPage <<<#p", " 42 ", number(42)},
        {"@pPage <<<#p", "12345", std::nullopt},
        {"@pPage <<<#p", "-1", std::nullopt},
        {"@pPage <<<#p", "Page     ", std::nullopt},  // '#' needs a digit
        {"@pPage <<<#p", "Page  1 7", std::nullopt},  // blank after a digit
        {"@pPage <<<#p", "Page 7", std::nullopt},
        {"@p##-##p", "12-34", number(1234)},
    };
    for (const Case& c : cases)
        expectReads(c);
}

// Letter case, outer blanks, a leading zero in the day and the blank after the comma are left
// free. The month must be the full name, and the day must exist in that year: February 29 is read
// for 2024 and refused for 2023.
TEST(PictureInput, DatesNeedAMonthNameAValidDayAndAFourDigitYear) {
    const Case cases[] = {
        {"@d4", "December 5, 2026", PictureValue{2026y / December / 5d}},
        {"@d4", "  december 05,2026 ", PictureValue{2026y / December / 5d}},
        {"@d4", "MAY 31, 1999", PictureValue{1999y / May / 31d}},
        {"@d4", "February 29, 2024", PictureValue{2024y / February / 29d}},
        {"@d4", "February 29, 2023", std::nullopt},
        {"@d4", "April 31, 2026", std::nullopt},
        {"@d4", "December 0, 2026", std::nullopt},
        {"@d4", "Dec 5, 2026", std::nullopt},
        {"@d4", "Decembers 5, 2026", std::nullopt},
        {"@d4", "December 5, 26", std::nullopt},
        {"@d4", "December 5, 2026 x", std::nullopt},
        {"@d4", "12/05/2026", std::nullopt},
        {"@d4", "", std::nullopt},
    };
    for (const Case& c : cases)
        expectReads(c);

    PictureLocale french;
    // Month names are indexed from zero, so 7 is August.
    french.monthNames[7] = "ao\xC3\xBBt";  // août
    expectReads({"@d4", "ao\xC3\xBBt 15, 2026", PictureValue{2026y / August / 15d}}, french);
}

// With a designator the hour runs from 1 to 12, without one from 0 to 23. That is why "0:30 AM"
// and "13:00 PM" are refused while "0:00" and "21:05" are read. Twelve is the special case: "12:00
// AM" is minute 0 and "12:30 PM" is minute 750. Minutes need two digits.
TEST(PictureInput, TimesTakeTheDesignatorOrTheTwentyFourHourClock) {
    const Case cases[] = {
        {"@t3", "9:05 PM", clock(21, 5)},   {"@t3", " 9:05 PM", clock(21, 5)},
        {"@t3", "9:05pm", clock(21, 5)},    {"@t3", "12:00 AM", clock(0, 0)},
        {"@t3", "12:30 PM", clock(12, 30)}, {"@t3", "11:59 AM", clock(11, 59)},
        {"@t3", "21:05", clock(21, 5)},     {"@t3", "0:00", clock(0, 0)},
        {"@t3", "13:00 PM", std::nullopt},  {"@t3", "0:30 AM", std::nullopt},
        {"@t3", "24:00", std::nullopt},     {"@t3", "9:60", std::nullopt},
        {"@t3", "9:5 PM", std::nullopt},    {"@t3", "9 PM", std::nullopt},
        {"@t3", "9:05 XM", std::nullopt},   {"@t3", "9:05 PMX", std::nullopt},
        {"@t3", "", std::nullopt},
    };
    for (const Case& c : cases)
        expectReads(c);
}

// What a picture shows, typed back, gives the value that was shown.
TEST(PictureInput, ReadsBackWhatItsPictureShows) {
    const PictureLocale locale;
    // Each value must fit all three pictures. 9999 is the largest that does: it takes five
    // positions as "9,999" and fills the four digit positions of the pattern.
    for (std::int64_t n : {0LL, 7LL, 99LL, 1000LL, 9999LL}) {
        for (std::string_view text : {"@n5", "@N_10", "@pPage <<<#p"}) {
            Picture p = parsePicture(text).value();
            auto read = readInput(p, formatNumber(p, n), locale);
            ASSERT_TRUE(read.ok()) << text << " " << n;
            EXPECT_EQ(std::get<std::int64_t>(read.value()), n);
        }
    }
    Picture date = parsePicture("@d4").value();
    for (year_month_day d : {2026y / January / 1d, 2000y / September / 30d}) {
        auto read = readInput(date, formatDate(d, locale), locale);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(std::get<year_month_day>(read.value()), d);
    }
    Picture time = parsePicture("@t3").value();
    // A step of 7 shares no factor with 60, so the loop meets every minute of the hour at some
    // point while testing only 206 times. It also passes through single-digit hours, which are
    // shown with a leading blank that reading must accept: 63 is " 1:03 AM".
    for (int m = 0; m < 24 * 60; m += 7) {
        auto read = readInput(time, formatTime(minutes{m}, locale), locale);
        ASSERT_TRUE(read.ok()) << m;
        EXPECT_EQ(std::get<minutes>(read.value()).count(), m);
    }
}

}  // namespace
}  // namespace rt
