// The clipboard filter on its own, and run from the frame's Edit menu over the clipboard.
#include "base/clipboard_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Case {
    const char* name;
    std::string clipboard;
    std::string filtered;
};

const Case kCases[] = {
    {"tabs and a line break around two words", "\tword one\r\n", "word one"},
    {"a single leading space stays, trailing spaces go", " secret   ", " secret"},
    {"runs of spaces become one", "a  b     c", "a b c"},
    {"a tab between two spaces leaves both", "a \t b", "a  b"},
    {"only spaces", "     ", ""},
    {"only removed punctuation", "[]\\^_`{|}~", ""},
    {"all other printable ASCII stays", "!\"#$%&'()*+,-./09:;<=>?@AZaz",
     "!\"#$%&'()*+,-./09:;<=>?@AZaz"},
    {"the unit separator stays, codes below it go", "a\x1F\x1E\x01z", "a\x1Fz"},
    // Judged by code, not by a locale's upper-casing.
    {"letters above 127 go", "p\xE9r\xFC\xE7\xC9\x9A\x8A\xFF", "pr"},
    {"empty", "", ""},
};

TEST(ClipboardFilter, KeepsTheAdmissibleCharactersAndSingleSpaces) {
    for (const Case& c : kCases)
        EXPECT_EQ(app::filterClipboardText(c.clipboard), c.filtered) << c.name;
}

TEST(ClipboardFilter, CutsTheTextBeforeFilteringIt) {
    // 10,001 characters: the last one is beyond the buffer, so it never reaches the result.
    const std::string text = std::string(9999, 'x') + "yz";
    EXPECT_EQ(app::filterClipboardText(text), std::string(9999, 'x') + "y");
    // Removed characters do not make room for more of the text.
    EXPECT_EQ(app::filterClipboardText(std::string(10000, '\t') + "late"), "");
}

}  // namespace
