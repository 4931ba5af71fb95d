// The tip-of-the-day window: the tip it starts at from the INI file, paging round the ring
// with the buttons enabled as far as paging goes, the tip list called from it, the starter
// tips of a new file, and "ShowTip=0" switching it off.
#include "shell/about.h"

#include <gtest/gtest.h>

#include <string>

#include "base/starter_tips.h"
#include "runtime/ini_file.h"
#include "runtime/user_ini_path.h"
#include "tests/forms/tip_file_fixture.h"
#include "ui/about_window.h"
#include "ui/update_browse_controls.h"

namespace app {
namespace {

namespace field = ui::about;
using test::tipText;

class AboutWindow : public test::TipFileTest {
protected:
    void setIni(const char* key, const std::string& value) {
        rt::IniFile ini(rt::userIniPath());
        ini.load();
        ASSERT_TRUE(ini.setValue("TipOfDay", key, value));
        ASSERT_TRUE(ini.save());
    }
    std::string ini(const char* key) const {
        rt::IniFile ini(rt::userIniPath());
        ini.load();
        return ini.value("TipOfDay", key, "(none)");
    }

    rt::headless::HeadlessWindow* about() const { return window("ABOUT$WINDOW"); }
    std::string shown() const { return about()->contents(field::Tip); }
    // "<": Previous enabled, ">": Next enabled.
    std::string paging() const {
        return std::string(about()->enabled(field::Previous) ? "<" : "") +
               (about()->enabled(field::Next) ? ">" : "");
    }
    void press(int button) {
        ASSERT_NE(about(), nullptr);
        ASSERT_TRUE(about()->press(button));
        run();
    }
};

TEST_F(AboutWindow, ShowTipZeroOpensNothingAndWritesNothing) {
    seed({1});
    setIni("ShowTip", "0");
    const int thread = start(About);
    EXPECT_EQ(about(), nullptr);
    EXPECT_FALSE(m_runtime.running(thread));
    EXPECT_EQ(ini("FirstTip"), "(none)");
    EXPECT_EQ(ini("ShowTip"), "0");
}

TEST_F(AboutWindow, AnEmptyFileShowsNoTipAndNoPaging) {
    seed({});
    start(About);
    ASSERT_NE(about(), nullptr);
    EXPECT_EQ(shown(), "");
    EXPECT_EQ(paging(), "");
    EXPECT_EQ(ini("FirstTip"), "1");
}

TEST_F(AboutWindow, StartsAtTheRememberedTipOrAtTheFirst) {
    seed({1, 2, 3, 5});
    struct Case {
        const char* firstTip;  // nullptr: not in the INI file
        std::string tip;
        std::string paging;
        std::string remembered;
    } const cases[] = {
        {nullptr, tipText(1), ">", "2"}, {"3", tipText(3), "<>", "4"},
        {"4", tipText(5), "<>", "6"},  // no tip 4: the one after it
        {"6", tipText(1), ">", "2"},   // beyond the last
        {"0", tipText(1), ">", "2"},
    };
    for (const Case& c : cases) {
        if (c.firstTip) setIni("FirstTip", c.firstTip);
        start(About);
        ASSERT_NE(about(), nullptr);
        EXPECT_EQ(shown(), c.tip) << c.firstTip;
        EXPECT_EQ(paging(), c.paging) << c.firstTip;
        EXPECT_EQ(ini("FirstTip"), c.remembered) << c.firstTip;
        press(field::Ok);
        EXPECT_EQ(about(), nullptr);
        EXPECT_EQ(ini("ShowTip"), "1");
    }
}

TEST_F(AboutWindow, PagingGoesRoundTheRingAndIsRemembered) {
    seed({1, 2, 3});
    setIni("FirstTip", "3");
    start(About);
    press(field::Next);
    EXPECT_EQ(shown(), tipText(1)) << "after the last the first";
    EXPECT_EQ(paging(), "<>");
    EXPECT_EQ(ini("FirstTip"), "2");
    press(field::Previous);
    EXPECT_EQ(shown(), tipText(3)) << "before the first the last";
    press(field::Previous);
    EXPECT_EQ(shown(), tipText(2));
    EXPECT_EQ(ini("FirstTip"), "3");
    press(field::Ok);

    // The next window starts where paging left off.
    start(About);
    EXPECT_EQ(shown(), tipText(3));
}

// The list leaves the tip it highlighted in the buffer; the window shows it and pages on from
// there.
TEST_F(AboutWindow, TheTipListIsCalledAndPagingGoesOnFromItsTip) {
    seed({1, 2, 3});
    start(About);
    press(field::AddTips);
    rt::headless::HeadlessWindow* list = window("BROWSETIPS$QUICKWINDOW");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(about()->blocked());
    ASSERT_TRUE(list->highlight(ui::update_browse::List, 2));
    run();
    ASSERT_TRUE(list->press(ui::update_browse::Close));
    run();
    EXPECT_EQ(window("BROWSETIPS$QUICKWINDOW"), nullptr);
    EXPECT_EQ(shown(), tipText(2));
    press(field::Next);
    EXPECT_EQ(shown(), tipText(3));
}

TEST_F(AboutWindow, ANewFileStartsWithTheStarterTips) {
    start(About);
    ASSERT_NE(about(), nullptr);
    const auto& starters = starterTips();
    ASSERT_GE(starters.size(), 4u);
    EXPECT_EQ(shown(), starters[0]);
    press(field::Next);
    EXPECT_EQ(shown(), starters[1]);
    press(field::Ok);

    // Only a missing file gets them.
    start(About);
    press(field::Ok);
    const std::vector<test::Tip> tips = stored();
    ASSERT_EQ(tips.size(), starters.size());
    for (std::size_t i = 0; i < tips.size(); ++i)
        EXPECT_EQ(tips[i], (test::Tip{static_cast<std::int64_t>(i + 1), std::string(starters[i])}));
}

}  // namespace
}  // namespace app
