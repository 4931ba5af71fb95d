// Pictures: reading picture strings and showing values through them.
#include "runtime/picture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>

#include "runtime/picture_format.h"

namespace rt {
namespace {

using namespace std::chrono;

// Parses a picture that the test expects to be valid. ASSERT macros need a function returning
// void, so a failure is recorded with EXPECT and an empty Picture is handed back to let the test
// go on.
Picture picture(std::string_view text) {
    auto parsed = parsePicture(text);
    EXPECT_TRUE(parsed.ok()) << text << ": " << (parsed.ok() ? "" : parsed.error().message);
    return parsed.ok() ? parsed.value() : Picture{};
}

// The letter after "@" may be in either case. For a pattern the width counts digit positions and
// not the layout's length: "Page <<<#" has nine characters but width 4. Dates and times leave the
// width at 0.
TEST(PictureParse, ReadsEveryFormTheProgramUses) {
    struct Case {
        std::string_view text;
        PictureKind kind;
        int width;
        bool grouping;
        std::string_view layout;
    };
    const Case cases[] = {
        {"@s20", PictureKind::Text, 20, false, ""},
        {"@s30", PictureKind::Text, 30, false, ""},
        {"@s90", PictureKind::Text, 90, false, ""},
        {"@s255", PictureKind::Text, 255, false, ""},
        {"@S30", PictureKind::Text, 30, false, ""},
        {"@n2", PictureKind::Number, 2, true, ""},
        {"@n4", PictureKind::Number, 4, true, ""},
        {"@n5", PictureKind::Number, 5, true, ""},
        {"@N2", PictureKind::Number, 2, true, ""},
        {"@N3", PictureKind::Number, 3, true, ""},
        {"@N_10", PictureKind::Number, 10, false, ""},
        {"@pPage <<<#p", PictureKind::Pattern, 4, false, "Page <<<#"},
        {"@PPage <<<#P", PictureKind::Pattern, 4, false, "Page <<<#"},
        {"@d4", PictureKind::Date, 0, false, ""},
        {"@D4", PictureKind::Date, 0, false, ""},
        {"@t3", PictureKind::Time, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Picture p = picture(c.text);
        EXPECT_EQ(p.kind, c.kind);
        EXPECT_EQ(p.width, c.width);
        // The source keeps the spelling it was given, so "@S30" does not become "@s30".
        EXPECT_EQ(p.source, c.text);
        // Grouping has a meaning for numbers only. The false in the other rows is a filler and is
        // not compared.
        if (c.kind == PictureKind::Number) {
            EXPECT_EQ(p.grouping, c.grouping);
        }
        EXPECT_EQ(p.layout, c.layout);
    }
}

// Offsets count from zero and point at the character that cannot be accepted, or just past the end
// when something is missing. In "@s70000" that is 6, the last zero, because 7000 is still allowed
// and 70000 is not. "@pPage <<<#" lacks its closing letter, so the offset is its length, 11.
// "@pPage p" has no digit position at all and is reported at the start of its layout, 2.
TEST(PictureParse, RefusesMalformedPicturesWithTheOffsetOfTheFault) {
    struct Case {
        std::string_view text;
        std::size_t offset;
    };
    const Case cases[] = {
        {"", 0},    {"s30", 0},   {"@", 1},    {"@x30", 1},         {"@s", 2},
        {"@s0", 2}, {"@s3x", 3},  {"@s-3", 2}, {"@s70000", 6},      {"@n", 2},
        {"@n_", 3}, {"@n4.2", 3}, {"@n33", 3}, {"@pPage <<<#", 11}, {"@pPage p", 2},
        {"@p", 2},  {"@d1", 2},   {"@d44", 2}, {"@t", 2},           {"@t3x", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto parsed = parsePicture(c.text);
        ASSERT_FALSE(parsed.ok());
        EXPECT_EQ(parsed.error().offset, c.offset) << parsed.error().message;
    }
}

TEST(PictureFormat, NumbersFillTheirWidthOrShowOverflowMarks) {
    // The lowest value has no positive counterpart in 64 bits, so simply negating it would
    // overflow. It needs 19 digits and a sign, 20 positions, or 26 with its six separators.
    constexpr auto kLowest = std::numeric_limits<std::int64_t>::min();
    struct Case {
        std::string_view picture;
        std::int64_t value;
        std::string_view shown;
    };
    // In a pattern '#' shows a leading zero as "0" and '<' shows it as a blank, but only until a
    // '#' has been passed. With "<#<" the value 5 has the digits 0, 0, 5: the first is blanked,
    // the second shown by '#', which gives " 05".
    const Case cases[] = {
        {"@N3", 5, "  5"},  // percentage of the progress windows
        {"@N3", 100, "100"},
        {"@N3", 0, "  0"},
        {"@N3", 1000, "###"},
        {"@N3", -5, " -5"},
        {"@N3", -99, "-99"},
        {"@N3", -100, "###"},
        {"@n2", 10, "10"},
        {"@n4", 999, " 999"},
        {"@n4", 1000, "####"},  // "1,000" needs five positions
        {"@n5", 1000, "1,000"},
        {"@n10", -1234567, "-1,234,567"},
        {"@N_10", 42, "        42"},  // tip numbers in the INI file
        {"@N_10", 1234567, "   1234567"},
        {"@N_10", 9999999999, "9999999999"},
        {"@N_10", 10000000000, "##########"},
        {"@n_20", kLowest, "-9223372036854775808"},
        {"@n26", kLowest, "-9,223,372,036,854,775,808"},
        {"@pPage <<<#p", 7, "Page    7"},  // report page footer
        {"@pPage <<<#p", 0, "Page    0"},
        {"@pPage <<<#p", 1234, "Page 1234"},
        {"@pPage <<<#p", 12345, "Page ####"},
        {"@pPage <<<#p", -1, "Page ####"},
        {"@p##-<#p", 5, "00- 5"},
        {"@p<#<p", 5, " 05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.picture << " " << c.value);
        Picture p = picture(c.picture);
        EXPECT_EQ(formatNumber(p, c.value), c.shown);
        // No fitting result in the table contains '#', so its presence in the expected text also
        // tells whether tryFormatNumber must come back empty.
        EXPECT_EQ(tryFormatNumber(p, c.value).has_value(), c.shown.find('#') == c.shown.npos);
    }
    EXPECT_EQ(formatNumber(picture("@N3"), 5) + "% Completed", "  5% Completed");
    // A number shown through a text picture gives an empty string, without overflow marks.
    EXPECT_EQ(formatNumber(picture("@s10"), 5), "");
}

// The width is an upper limit: "short" is not padded to 20. It counts characters and not bytes, so
// cutting the four umlaut-row characters to three keeps six of the eight bytes and splits none.
TEST(PictureFormat, TextIsCutToItsWidthInCharacters) {
    struct Case {
        std::string_view picture;
        std::string_view text;
        std::string_view shown;
    };
    const Case cases[] = {
        {"@s20", "abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrst"},
        {"@s20", "short", "short"},
        {"@s30", "", ""},
        {"@s3", "\xC3\x84\xC3\x96\xC3\x9C\xC3\x9F", "\xC3\x84\xC3\x96\xC3\x9C"},  // ÄÖÜß
        {"@s5", "trail   ", "trail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(formatText(picture(c.picture), c.text), c.shown);
    }
}

// A date that does not exist, or a year outside 1 to 9999, is shown as an empty string. Years
// below 1000 are filled with zeros to four digits.
TEST(PictureFormat, LongDateNamesTheMonthAndDropsTheDaysLeadingZero) {
    const PictureLocale english;
    struct Case {
        year_month_day date;
        std::string_view shown;
    };
    const Case cases[] = {
        {2026y / December / 5d, "December 5, 2026"},
        {2026y / January / 31d, "January 31, 2026"},
        {2024y / February / 29d, "February 29, 2024"},
        {999y / May / 1d, "May 1, 0999"},
        {2023y / February / 29d, ""},  // no such day
        {year{10000} / January / 1d, ""},
        {year{0} / January / 1d, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(formatDate(c.date, english), c.shown);
    }
    // Only the month name comes from the locale. The order of the parts and the comma stay as they
    // are.
    PictureLocale german;
    german.monthNames[11] = "Dezember";
    EXPECT_EQ(formatDate(2026y / December / 5d, german), "Dezember 5, 2026");
}

// Hours 1 to 9 get a leading blank, so each valid time is eight characters wide here. Valid
// minutes run from 0 to 1439, and the values just outside, 1440 and -1, give an empty string.
TEST(PictureFormat, TimeUsesTheTwelveHourClockInAFixedWidth) {
    const PictureLocale english;
    struct Case {
        int minutes;
        std::string_view shown;
    };
    const Case cases[] = {
        {0, "12:00 AM"},
        {5, "12:05 AM"},
        {9 * 60 + 5, " 9:05 AM"},
        {11 * 60 + 59, "11:59 AM"},
        {12 * 60, "12:00 PM"},
        {13 * 60, " 1:00 PM"},
        {21 * 60 + 5, " 9:05 PM"},
        {23 * 60 + 59, "11:59 PM"},
        {24 * 60, ""},
        {-1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(formatTime(minutes{c.minutes}, english), c.shown);
    }
    PictureLocale uneven;
    // With designators of unequal length the shorter is padded to the longer. "PM" gets two blanks
    // to match "a.m.", and both times come out ten characters wide.
    uneven.am = "a.m.";
    EXPECT_EQ(formatTime(minutes{21 * 60}, uneven), " 9:00 PM  ");
    EXPECT_EQ(formatTime(minutes{9 * 60}, uneven), " 9:00 a.m.");
}

// The width depends on the locale for dates and times. For "@d4" the longest English month with a
// two-digit day decides, "September 30, 2026" with 18 characters. The pattern's 9 counts its
// literal text as well as its four digit positions.
TEST(PictureFormat, DisplayWidthCoversTheLongestValue) {
    const PictureLocale english;
    EXPECT_EQ(pictureDisplayWidth(picture("@s30"), english), 30u);
    EXPECT_EQ(pictureDisplayWidth(picture("@N_10"), english), 10u);
    EXPECT_EQ(pictureDisplayWidth(picture("@pPage <<<#p"), english), 9u);
    EXPECT_EQ(pictureDisplayWidth(picture("@d4"), english),
              formatDate(2026y / September / 30d, english).size());
    EXPECT_EQ(pictureDisplayWidth(picture("@t3"), english),
              formatTime(minutes{12 * 60 + 59}, english).size());
}

}  // namespace
}  // namespace rt
