// The report preview's two dialogs, called from its View menu: the page to jump to, kept within
// the report, and the size of the thumbnail grid.
#include <gtest/gtest.h>

#include "tests/reports/preview_fixture.h"
#include "ui/jump_to_page_window.h"
#include "ui/select_display_window.h"

namespace reports::test {
namespace {

namespace jump = ui::jump_to_page;
namespace display = ui::select_display;

class PreviewDialogTest : public PreviewTest {
protected:
    // Calls a dialog from the View menu; the preview waits for it.
    HeadlessWindow& call(int item, const char* label) {
        press(item);
        HeadlessWindow* dialog = m_windows.find(label);
        EXPECT_NE(dialog, nullptr) << label;
        EXPECT_TRUE(win().blocked());
        return *dialog;
    }
    HeadlessWindow& jumpDialog() {
        return call(field::JumpToPage, "PREVIEW:JUMPTOPAGE$JUMPWINDOW");
    }
    HeadlessWindow& displayDialog() {
        return call(field::ChangeDisplay, "PREVIEW:SELECTDISPLAY$SELECTWINDOW");
    }
    void act(bool done) {
        ASSERT_TRUE(done);
        run();
    }
};

TEST_F(PreviewDialogTest, JumpShowsTheChosenPageAndCancelKeepsTheCurrentOne) {
    open(10);
    struct Case {
        const char* typed;
        int button;  // 0: Enter, which presses OK
        const char* status;
    } const cases[] = {
        {"7", jump::Ok, "Page 7 of 10"},   {"3", jump::Cancel, "Page 7 of 10"},
        {"99", jump::Ok, "Page 10 of 10"},  // beyond the last page: the last
        {"2", 0, "Page 2 of 10"},          {"0", jump::Ok, "Page 1 of 10"},
    };
    std::string current = "1";
    for (const Case& c : cases) {
        HeadlessWindow& dialog = jumpDialog();
        EXPECT_EQ(dialog.contents(jump::Page), current) << "starts at the current page";
        EXPECT_EQ(dialog.described(jump::Page).high, 10);
        act(dialog.type(jump::Page, c.typed));
        if (c.button == 0)
            act(dialog.pressKey(jump::Page, rt::key::Enter));
        else
            act(dialog.press(c.button));
        EXPECT_EQ(m_windows.find("PREVIEW:JUMPTOPAGE$JUMPWINDOW"), nullptr) << c.typed;
        EXPECT_EQ(status(2), c.status) << c.typed;
        current = win().contents(field::PageSpin);
    }
}

TEST_F(PreviewDialogTest, ChangeDisplaySetsTheGridWhenItCloses) {
    open(10);
    HeadlessWindow& dialog = displayDialog();
    EXPECT_EQ(dialog.contents(display::Across), "1");
    act(dialog.type(display::Across, "3"));
    act(dialog.type(display::Down, "2"));
    EXPECT_EQ(cells(), std::vector<int>{1}) << "not before the dialog closes";
    act(dialog.press(display::Ok));
    EXPECT_EQ(m_windows.find("PREVIEW:SELECTDISPLAY$SELECTWINDOW"), nullptr);
    EXPECT_EQ(cells(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(win().contents(field::AcrossSpin), "3");
    EXPECT_EQ(win().contents(field::DownSpin), "2");
    EXPECT_EQ(status(2), "Pages 1-6 of 10");

    // Enter closes it too; a number beyond the range takes its nearest end.
    HeadlessWindow& again = displayDialog();
    EXPECT_EQ(again.contents(display::Across), "3");
    act(again.type(display::Across, "12"));
    EXPECT_EQ(again.contents(display::Across), "10");
    act(again.pressKey(display::Down, rt::key::Enter));
    EXPECT_EQ(cells().size(), 20u);
}

}  // namespace
}  // namespace reports::test
