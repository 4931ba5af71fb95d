// The tip form on the form engine: a new tip numbered one past the highest and added at once
// as a placeholder, several tips saved in one insert call, Cancel removing only the
// placeholder, numbering that has run out refusing OK, and a change and a delete written.
#include "forms/update_tips.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/file_use.h"
#include "base/record_field.h"
#include "base/text_field.h"
#include "runtime/message_box.h"
#include "runtime/program.h"
#include "tests/forms/tip_file_fixture.h"
#include "text/ascii.h"
#include "ui/update_tips_window.h"

namespace forms {
namespace {

namespace field = ui::update_tips;
namespace tp = travoken::tips;
using app::DataFile;
using app::test::Tip;
using Tips = std::vector<Tip>;

struct Call {
    int response = 0;
    Tip inBuffer{};  // the tip the call handed back
};

// Calls the form as the tip list does: the file open, a cleared buffer for an insert, the tip
// read into the buffer for a change or a delete.
rt::Task<void> CallTipForm(rt::ThreadContext& ctx, int request, std::int64_t number, Call* call) {
    app::FileUse use(ctx, {DataFile::Tips});
    co_await use.open();
    app::clearRecord(ctx, DataFile::Tips);
    vtx::TableHandle& tips = app::table(ctx, DataFile::Tips);
    if (number != 0) {
        app::decimalField(ctx, DataFile::Tips, tp::kTipId).set(number);
        EXPECT_EQ(tips.getByKey(tp::kKeyTipId), vtx::kOk);
    }
    ctx.program().callRequest = request;
    co_await UpdateTips(ctx);
    call->response = ctx.program().callResponse;
    call->inBuffer = {app::decimalField(ctx, DataFile::Tips, tp::kTipId).value(),
                      std::string(txt::trimmedRight(tips.buffer().memos.at(tp::kTipDesc)))};
}

class TipForm : public app::test::TipFileTest {
protected:
    const Call& callForm(int request, std::int64_t number = 0) {
        Call* call = &m_calls.emplace_back();
        start([&](rt::ThreadContext& ctx) { return CallTipForm(ctx, request, number, call); });
        return *call;
    }

    rt::headless::HeadlessWindow* form() const { return window("UPDATETIPS$QUICKWINDOW"); }

    // Types a tip and presses OK.
    void save(const std::string& text) {
        ASSERT_NE(form(), nullptr);
        form()->type(field::Tip, text);
        press(field::Ok);
    }
    void press(int button) {
        ASSERT_NE(form(), nullptr);
        ASSERT_TRUE(form()->press(button));
        run();
    }

    std::deque<Call> m_calls;
};

TEST_F(TipForm, ANewTipIsNumberedOnePastTheHighestAndInTheFileAtOnce) {
    struct Case {
        std::vector<std::int64_t> numbers;
        std::int64_t next;
    } const cases[] = {{{}, 1}, {{1, 2, 7}, 8}, {{5}, 6}};
    for (const Case& c : cases) {
        seed(c.numbers);
        callForm(rt::CallInsert);
        ASSERT_NE(form(), nullptr);
        EXPECT_EQ(form()->title(), "Add Tip");
        EXPECT_EQ(stored().back(), (Tip{c.next, ""})) << "the placeholder";

        save("Mine");
        EXPECT_EQ(stored().at(c.numbers.size()), (Tip{c.next, "Mine"}));
        EXPECT_EQ(stored().back(), (Tip{c.next + 1, ""})) << "the next tip's placeholder";
        press(field::Cancel);
        EXPECT_EQ(stored().back(), (Tip{c.next, "Mine"}));
        ASSERT_EQ(m_tips.close(), vtx::kOk);  // the next case's seed makes the file anew
    }
}

TEST_F(TipForm, SeveralTipsInOneCallAndCancelKeepsThemAndHandsBackTheLast) {
    seed({1});
    const Call& call = callForm(rt::CallInsert);
    save("Second");
    save("Third");
    save("Fourth");
    ASSERT_NE(form(), nullptr) << "an insert stays open for the next tip";
    EXPECT_EQ(form()->contents(field::Tip), "");
    EXPECT_EQ(form()->focus(), field::Tip);

    press(field::Cancel);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(stored(), (Tips{{1, "Tip 1"}, {2, "Second"}, {3, "Third"}, {4, "Fourth"}}));
    EXPECT_EQ(call.response, rt::CallCompleted);
    EXPECT_EQ(call.inBuffer, (Tip{4, "Fourth"}));
    EXPECT_TRUE(m_windows.messagesShown().empty());
}

TEST_F(TipForm, CancelBeforeTheFirstOkLeavesTheFileAsItWas) {
    seed({1, 2});
    const Call& cancelled = callForm(rt::CallInsert);
    form()->type(field::Tip, "Never saved");
    press(field::Cancel);
    EXPECT_EQ(cancelled.response, rt::CallCancelled);
    EXPECT_EQ(stored(), (Tips{{1, "Tip 1"}, {2, "Tip 2"}}));

    const Call& closed = callForm(rt::CallInsert);
    ASSERT_TRUE(form()->closeBox());
    run();
    EXPECT_EQ(closed.response, rt::CallCancelled);
    EXPECT_EQ(stored(), (Tips{{1, "Tip 1"}, {2, "Tip 2"}}));
}

// The last number the field holds is taken: the next tip cannot be numbered, so its adds fail
// as duplicates. The tip saved stays as it was whatever the user presses afterwards.
TEST_F(TipForm, WhenNumberingFailsAfterASaveOkIsRefusedAndCancelLeavesTheSavedTip) {
    seed({99'999'999'998});
    const Call& call = callForm(rt::CallInsert);
    save("Last one");
    ASSERT_EQ(m_windows.openMessages(), 1u);
    EXPECT_EQ(m_windows.messagesShown().back().caption, "Auto Increment Error");
    answer(rt::button::Retry);
    ASSERT_EQ(m_windows.openMessages(), 1u) << "a retry fails as well";
    answer(rt::button::Cancel);
    ASSERT_NE(form(), nullptr);

    save("Overwrites nothing");
    EXPECT_EQ(m_windows.openMessages(), 0u);
    EXPECT_EQ(m_windows.beeps(), 1);
    ASSERT_NE(form(), nullptr);
    press(field::Cancel);
    EXPECT_EQ(stored(), (Tips{{99'999'999'998, "Tip 99999999998"}, {99'999'999'999, "Last one"}}));
    EXPECT_EQ(call.response, rt::CallCompleted);
    EXPECT_EQ(call.inBuffer, (Tip{99'999'999'999, "Last one"}));
}

TEST_F(TipForm, NumberingThatFailsAtTheStartEndsTheCallWithoutAWindow) {
    seed({99'999'999'999});
    const Call& call = callForm(rt::CallInsert);
    ASSERT_EQ(m_windows.openMessages(), 1u);
    answer(rt::button::Cancel);
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(call.response, rt::CallCancelled);
    EXPECT_EQ(stored(), (Tips{{99'999'999'999, "Tip 99999999999"}}));
}

TEST_F(TipForm, AChangeAndADeleteWriteTheTip) {
    seed({1, 2});
    const Call& changed = callForm(rt::CallChange, 2);
    ASSERT_NE(form(), nullptr);
    EXPECT_EQ(form()->title(), "Change Tip");
    EXPECT_EQ(form()->contents(field::Tip), "Tip 2");
    save("Changed");
    EXPECT_EQ(form(), nullptr);
    EXPECT_EQ(changed.response, rt::CallCompleted);

    const Call& deleted = callForm(rt::CallDelete, 1);
    answer(rt::button::Ok);
    EXPECT_EQ(deleted.response, rt::CallCompleted);
    EXPECT_EQ(stored(), (Tips{{2, "Changed"}}));
}

}  // namespace
}  // namespace forms
