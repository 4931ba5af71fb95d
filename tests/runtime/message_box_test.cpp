// Message box button sets and text lines.
#include "runtime/message_box.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(MessageBox, ButtonSetsOfferTheirMembersAndNoButtonsMeansOk) {
    struct Case {
        int buttons;
        int offered[5];  // Ok, Yes, No, Retry, Cancel
    };
    const Case cases[] = {
        {0, {1, 0, 0, 0, 0}},  {1, {1, 0, 0, 0, 0}},  {6, {0, 1, 1, 0, 0}},
        {70, {0, 1, 1, 0, 1}}, {65, {1, 0, 0, 0, 1}}, {80, {0, 0, 0, 1, 1}},
    };
    const int values[] = {button::Ok, button::Yes, button::No, button::Retry, button::Cancel};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buttons);
        MessageBox box;
        box.buttons = c.buttons;
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(box.offers(values[i]), c.offered[i] == 1) << values[i];
        EXPECT_FALSE(box.offers(3));  // a sum is not a button
    }
}

TEST(MessageBox, EachBarStartsANewLine) {
    EXPECT_EQ(messageLines("Delete this entry?|It cannot be undone.||End|"),
              "Delete this entry?\nIt cannot be undone.\n\nEnd\n");
    EXPECT_EQ(messageLines("One line"), "One line");
}

}  // namespace
}  // namespace rt
