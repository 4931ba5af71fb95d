// ASCII case folding leaves every other byte alone, and trimming drops spaces only.
#include "text/ascii.h"

#include <gtest/gtest.h>

namespace txt {
namespace {

TEST(Ascii, UpperCasesOnlyAsciiLetters) {
    struct Case {
        std::string_view text, upper;
    };
    const Case cases[] = {
        {"users", "USERS"},
        {"Mail-42_z", "MAIL-42_Z"},
        {"\xE9t\xE9", "\xE9T\xE9"},                  // é in Windows-1252 stays é
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9T\xC3\xA9"},  // and in UTF-8 the name stays valid
        {"`{@[", "`{@["},                            // the neighbours of the letters
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(asciiUpper(c.text), c.upper) << c.text;
        EXPECT_TRUE(sameIgnoringCase(c.text, c.upper)) << c.text;
    }
    EXPECT_FALSE(sameIgnoringCase("\xE9", "\xC9"));  // é and É are different bytes
    EXPECT_FALSE(sameIgnoringCase("user", "users"));
}

TEST(Ascii, TrimmedRightDropsTrailingSpacesOnly) {
    EXPECT_EQ(trimmedRight("abc   "), "abc");
    EXPECT_EQ(trimmedRight("  a b "), "  a b");
    EXPECT_EQ(trimmedRight("     "), "");
    EXPECT_EQ(trimmedRight(""), "");
    EXPECT_EQ(trimmedRight("a\t"), "a\t");
    EXPECT_EQ(trimmedRight(std::string_view("a\0 ", 3)), std::string_view("a\0", 2));
}

}  // namespace
}  // namespace txt
