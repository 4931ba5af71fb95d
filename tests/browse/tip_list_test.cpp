// The tip list on the browse engine: tips in number order with the whole tip in each row, the
// thumb stepping through the numbers, the locator reading a typed digit as a number, and the
// tip form adding to an empty file.
#include "browse/tip_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "runtime/key_codes.h"
#include "tests/forms/tip_file_fixture.h"
#include "ui/update_browse_controls.h"
#include "ui/update_tips_window.h"

namespace browse::test {
namespace {

namespace field = ui::update_browse;
using app::test::tipText;

std::vector<std::int64_t> numbered(std::int64_t from, std::int64_t to) {
    std::vector<std::int64_t> numbers(static_cast<std::size_t>(to - from + 1));
    std::iota(numbers.begin(), numbers.end(), from);
    return numbers;
}

class TipList : public app::test::TipFileTest {
protected:
    void open(int visible) {
        start(BrowseTips);
        ASSERT_NE(win(), nullptr);
        rows().setVisibleRows(visible);
        win()->resize(215, 128);
        run();
    }

    rt::headless::HeadlessWindow* win() const { return window("BROWSETIPS$QUICKWINDOW"); }
    rt::headless::HeadlessList& rows() const { return win()->list(field::List); }
    std::string firstRow() const {
        return rows().rows().empty() ? "" : rows().rows().front().at(0);
    }

    void send(rt::Event event) {
        ASSERT_TRUE(win()->send(event));
        run();
    }
};

TEST_F(TipList, AnEmptyFileOffersInsertOnlyAndTheFormAddsTipOne) {
    seed({});
    open(5);
    EXPECT_TRUE(rows().rows().empty());
    EXPECT_FALSE(win()->enabled(field::Change));
    EXPECT_FALSE(win()->enabled(field::Delete));
    EXPECT_EQ(rows().format(), "1020L~Tip~@s255@");

    ASSERT_TRUE(win()->press(field::Insert));
    run();
    rt::headless::HeadlessWindow* form = window("UPDATETIPS$QUICKWINDOW");
    ASSERT_NE(form, nullptr);
    form->type(ui::update_tips::Tip, "Press F1 for nothing at all.");
    form->press(ui::update_tips::Ok);
    run();
    form->press(ui::update_tips::Cancel);
    run();
    EXPECT_EQ(stored(), (std::vector<app::test::Tip>{{1, "Press F1 for nothing at all."}}));
    ASSERT_EQ(rows().rows().size(), 1u);
    EXPECT_EQ(firstRow(), "Press F1 for nothing at all.");
    EXPECT_TRUE(win()->enabled(field::Change));
}

// The step table runs evenly from tip 1 to tip 250: step 50 is 1 + 49 × 249 / 99, about 124.
TEST_F(TipList, TheThumbStepsThroughTheTipNumbers) {
    seed(numbered(1, 250));
    open(10);
    EXPECT_EQ(firstRow(), tipText(1));

    rows().setThumb(50);
    send({rt::EventKind::ScrollDrag, field::List});
    EXPECT_EQ(firstRow(), tipText(124));
    EXPECT_TRUE(rows().scrollBarShown());
    EXPECT_EQ(rows().thumb(), 50) << "the thumb stands at the step of the highlighted tip";

    rows().setThumb(100);
    send({rt::EventKind::ScrollDrag, field::List});
    EXPECT_EQ(rows().rows().back().at(0), tipText(250));
}

TEST_F(TipList, ATypedDigitGoesToThatTipOrTheNextOne) {
    seed({1, 2, 4, 5, 6, 7, 8, 9, 12, 30});
    open(3);
    struct Case {
        char typed;
        std::string first;
    } const cases[] = {
        {'2', tipText(2)},
        {'3', tipText(4)},  // no tip 3
        {'9', tipText(9)},
        {'x', tipText(1)},  // no number: 0, before every tip
    };
    for (const Case& c : cases) {
        send({rt::EventKind::AlertKey, field::List, static_cast<unsigned char>(c.typed)});
        EXPECT_EQ(firstRow(), c.first) << c.typed;
    }
}

}  // namespace
}  // namespace browse::test
