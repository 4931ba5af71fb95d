// Pop-up menu texts: the numbers choices return, separators, disabled and ticked items.
#include "runtime/popup_menu.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

// One line per item: number and label as shown, or "-" for a separator, with flags "~" and "+".
std::vector<std::string> outline(std::string_view text) {
    std::vector<std::string> lines;
    // The menu is kept in a variable so that its items stay valid for the whole loop.
    const PopupMenu menu = PopupMenu::parse(text);
    for (const PopupMenuItem& item : menu.items()) {
        if (item.separator) {
            // Separators carry number 0, the same value choose() gives for no choice, so they
            // cannot be mistaken for an item.
            EXPECT_EQ(item.number, 0);
            lines.push_back("-");
            continue;
        }
        // The flags are written in the order in which the prefixes are read, disabled before
        // ticked. The label comes without the ampersand of its hot key.
        lines.push_back(std::to_string(item.number) + " " + (item.disabled ? "~" : "") +
                        (item.ticked ? "+" : "") + item.label);
    }
    return lines;
}

using Lines = std::vector<std::string>;

// A disabled item still takes its number, so Delete stays 3 whether or not Change is available. A
// "-" standing alone is a separator, while "-No Zoom" is an ordinary unticked item. Separators use
// up no number: in the window popup Delete is 3 and Copy Name, after the line, is 4.
TEST(PopupMenu, NumbersTheProgramsMenusLeavingSeparatorsOut) {
    struct Case {
        std::string_view text;
        Lines items;
    };
    const Case cases[] = {
        // the browses' row popup, with rows and on an empty page
        {"&Insert|&Change|&Delete", {"1 Insert", "2 Change", "3 Delete"}},
        {"&Insert|~&Change|~&Delete", {"1 Insert", "2 ~Change", "3 ~Delete"}},
        // the user picker's row popup
        {"&Select", {"1 Select"}},
        {"~&Select", {"1 ~Select"}},
        // the password browse's window popup
        {"&Insert|&Change|&Delete|-|Copy &Name|Copy &Password|Copy &URL|Copy No&tes|"
         "Copy &More Notes|Copy &Service|-|&Filter Clipboard|-|Display &All",
         {"1 Insert", "2 Change", "3 Delete", "-", "4 Copy Name", "5 Copy Password", "6 Copy URL",
          "7 Copy Notes", "8 Copy More Notes", "9 Copy Service", "-", "10 Filter Clipboard", "-",
          "11 Display All"}},
        // the preview's zoom popup, with the current choice ticked
        {"-No Zoom|-|-Page Width|-50%|-75%|-100%|-200%|-300%",
         {"1 No Zoom", "-", "2 Page Width", "3 50%", "4 75%", "5 100%", "6 200%", "7 300%"}},
        {"-No Zoom|-|-Page Width|+50%|-75%|-100%|-200%|-300%",
         {"1 No Zoom", "-", "2 Page Width", "3 +50%", "4 75%", "5 100%", "6 200%", "7 300%"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outline(c.text), c.items);
    }
}

// Positions left empty at the start, in the middle or at the end vanish from the list altogether.
// A text made up of nothing else gives a menu without items.
TEST(PopupMenu, EmptyPositionsTakeNoNumber) {
    struct Case {
        std::string_view text;
        Lines items;
    };
    const Case cases[] = {
        {"|&Insert|&Change", {"1 Insert", "2 Change"}},
        {"&Insert||&Change|", {"1 Insert", "2 Change"}},
        {"|-|One", {"-", "1 One"}},
        {"", {}},
        {"|", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(outline(c.text), c.items);
    }
}

// At most one "~" is taken, then at most one "+" or "-", and what follows is text even if it looks
// like a prefix. In "+~Tilde" the tick is read first, so the "~" stays in the text and the item is
// enabled. A lone "~" is still an item, disabled and with empty text.
TEST(PopupMenu, PrefixesAreReadDisabledFirstThenTheTick) {
    struct Case {
        std::string_view text;
        bool disabled;
        bool ticked;
        std::string_view rest;
    };
    const Case cases[] = {
        {"~+Both", true, true, "Both"},
        {"~-Off", true, false, "Off"},
        {"+~Tilde", false, true, "~Tilde"},
        {"--Dash", false, false, "-Dash"},
        {"~", true, false, ""},
        {"-+Plus", false, false, "+Plus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The items are taken by value, since the menu they come from is a temporary that ends
        // with this statement.
        auto items = PopupMenu::parse(c.text).items();
        ASSERT_EQ(items.size(), 1u);
        EXPECT_FALSE(items[0].separator);
        EXPECT_EQ(items[0].number, 1);
        EXPECT_EQ(items[0].disabled, c.disabled);
        EXPECT_EQ(items[0].ticked, c.ticked);
        EXPECT_EQ(items[0].text, c.rest);
    }
}

// The first marked character becomes the key. Later single ampersands are dropped from the label,
// a doubled one shows as "&" and marks nothing, and one at the very end stays as text. The key is
// a whole character, so it can be longer than one byte.
TEST(PopupMenu, AmpersandMarksTheHotKey) {
    struct Case {
        std::string_view text;
        std::string_view label;
        std::string_view hotKey;
    };
    const Case cases[] = {
        {"Copy No&tes", "Copy Notes", "t"},
        {"Display &All", "Display All", "A"},
        {"No hot key", "No hot key", ""},
        {"Save && &Quit", "Save & Quit", "Q"},
        {"Trailing &", "Trailing &", ""},
        {"&First &Second", "First Second", "F"},
        {"&\xC3\x84nderung", "\xC3\x84nderung", "\xC3\x84"},  // Änderung: a two-byte key
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto items = PopupMenu::parse(c.text).items();
        ASSERT_EQ(items.size(), 1u);
        // The text keeps its ampersands as written. Only the label has them resolved.
        EXPECT_EQ(items[0].text, c.text);
        EXPECT_EQ(items[0].label, c.label);
        EXPECT_EQ(items[0].hotKey, c.hotKey);
    }
}

// A choice is answered with its own number, or with 0 when it is disabled or out of range.
// itemCount() leaves the separator out, so 3 is the highest valid choice although the text has
// four positions.
TEST(PopupMenu, ChoosingAnswersTheNumberOfAnEnabledItemOnly) {
    const PopupMenu menu = PopupMenu::parse("&Insert|-|~&Change|&Delete");
    EXPECT_EQ(menu.itemCount(), 3);
    EXPECT_EQ(menu.choose(1), 1);
    EXPECT_EQ(menu.choose(2), 0);  // disabled
    EXPECT_EQ(menu.choose(3), 3);  // numbered past the separator
    EXPECT_EQ(menu.choose(0), 0);
    EXPECT_EQ(menu.choose(4), 0);
}

}  // namespace
}  // namespace rt
