// Windows-1252 <-> UTF-8: the characters of 80h-9Fh, the five bytes without one, the Latin-1
// range, and the UTF-8 that has no Windows-1252 form.
#include "text/windows1252.h"

#include <gtest/gtest.h>

namespace txt {
namespace {

TEST(Windows1252, BytesAndCharactersCorrespondBothWays) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"Mail, 42", "Mail, 42"},
        {"\x80", "\u20AC"},            // €
        {"\x8A\x9A", "\u0160\u0161"},  // Š š
        {"\x93quoted\x94", "\u201Cquoted\u201D"},
        {"\x96\x97\x99", "\u2013\u2014\u2122"},
        {"\x9F", "\u0178"},  // Ÿ, the last of the range
        // The five bytes without a character stand for the C1 control of their number.
        {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},
        {"\xA0\xE9\xFF", "\u00A0\u00E9\u00FF"},  // no-break space, é, ÿ
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8FromWindows1252(c.bytes), c.utf8) << c.utf8;
        const Windows1252Text back = windows1252FromUtf8(c.utf8);
        EXPECT_TRUE(back.ok()) << c.utf8;
        EXPECT_EQ(back.bytes, c.bytes) << c.utf8;
    }
}

TEST(Windows1252, EveryByteSurvivesTheTripThroughUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    const Windows1252Text back = windows1252FromUtf8(utf8FromWindows1252(all));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.bytes, all);
}

TEST(Windows1252, RefusesWhatItCannotConvertAndSaysWhere) {
    struct Case {
        std::string utf8;
        Utf8Fault fault;
        std::size_t offset;
        const char* description;
    };
    const Case cases[] = {
        {"ab\u4E2D", Utf8Fault::NotInWindows1252, 2, "U+4E2D is not a Windows-1252 character"},
        {"\u0100", Utf8Fault::NotInWindows1252, 0, "U+0100 is not a Windows-1252 character"},
        // U+0080 has no byte: 80h is the euro sign.
        {"\u0080", Utf8Fault::NotInWindows1252, 0, "U+0080 is not a Windows-1252 character"},
        {"x\U0001F600", Utf8Fault::NotInWindows1252, 1, "U+1F600 is not a Windows-1252 character"},
        {"\xE9", Utf8Fault::Malformed, 0, "malformed UTF-8 at byte 1"},      // a Latin-1 byte
        {"ab\xC3", Utf8Fault::Malformed, 2, "malformed UTF-8 at byte 3"},    // cut short
        {"\x80", Utf8Fault::Malformed, 0, "malformed UTF-8 at byte 1"},      // lone continuation
        {"\xC1\xA9", Utf8Fault::Malformed, 0, "malformed UTF-8 at byte 1"},  // overlong ©
        {"\xE0\x80\xAF", Utf8Fault::Malformed, 0, "malformed UTF-8 at byte 1"},      // overlong /
        {"\xED\xA0\x80", Utf8Fault::Malformed, 0, "malformed UTF-8 at byte 1"},      // surrogate
        {"\xF4\x90\x80\x80", Utf8Fault::Malformed, 0, "malformed UTF-8 at byte 1"},  // > U+10FFFF
        {"\xC3\x28", Utf8Fault::Malformed, 0, "malformed UTF-8 at byte 1"},  // bad continuation
    };
    for (const Case& c : cases) {
        const Windows1252Text text = windows1252FromUtf8(c.utf8);
        EXPECT_EQ(text.fault, c.fault) << c.description;
        EXPECT_EQ(text.offset, c.offset) << c.description;
        EXPECT_EQ(describeFault(text), c.description);
    }
}

}  // namespace
}  // namespace txt
