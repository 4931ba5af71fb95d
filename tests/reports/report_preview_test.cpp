// The report preview as its user meets it: the grid of pages and its paging, the zoom choices
// from the menu, the pop-up and the pages themselves, spins that take the nearest end of their
// range, resizing, windows too small for their grid, a first page that does not load, and the
// answer Print or Exit gives the report.
#include <gtest/gtest.h>

#include "reports/preview_layout.h"
#include "runtime/program.h"
#include "tests/reports/preview_fixture.h"

namespace reports::test {
namespace {

// Drives a running preview through its headless window and reads back what the window then holds.
// Each action is delivered to the window first, and the preview handles it when run() lets its
// thread go on; the fixture's press, type, click and resize do both, while direct calls on win()
// need their own run(). Pages are recognised by their image file, so cells() and zoomedPage() give
// page numbers. The page on show carries over between grid and zoom, so the order of steps within
// a test matters.
constexpr rt::Size kLetter{425, 550};

TEST_F(PreviewTest, AOnePageReportShowsOneCellAndOnlyZoomsAndPrints) {
    open(1);
    EXPECT_EQ(win().title(), "Report Preview");
    EXPECT_EQ(cells(), std::vector<int>{1});
    EXPECT_EQ(status(2), "Page 1 of 1");
    EXPECT_EQ(status(3), "No Zoom");
    EXPECT_EQ(tickedZoomItems(), std::vector<int>{field::NoZoom});
    // With a single page there is nowhere to page to and no grid to arrange, so these controls are
    // disabled while zooming and printing still work.
    for (int control : {field::PageSpin, field::AcrossSpin, field::DownSpin, field::ViewMenu})
        EXPECT_FALSE(win().enabled(control)) << control;
    EXPECT_FALSE(win().press(field::NextPages)) << "the View menu is disabled";
    EXPECT_EQ(win().minimumWidth(), 315);

    press(field::Zoom100);
    EXPECT_EQ(zoomedPage(), 1);
    EXPECT_EQ(status(3), "Zoom (100%)");
    // The answer is set before the button is pressed, ready for the pop-up when it appears. Item 1
    // is No Zoom, which brings the grid back.
    m_windows.choosePopup(1);
    press(field::ZoomButton);
    EXPECT_EQ(cells(), std::vector<int>{1});
    EXPECT_EQ(zoomedPage(), 0);

    press(field::PrintButton);
    EXPECT_FALSE(running());
    EXPECT_EQ(response(), rt::CallCompleted);
}

TEST_F(PreviewTest, TheGridPagesByAScreenfulAndStopsAtTheEnds) {
    open(10);
    EXPECT_EQ(win().described(field::PageSpin).high, 10);
    EXPECT_EQ(win().described(field::PageSpin).message, "Enter a page number from 1 to 10");
    // Two across and two down show four pages, so each paging step below moves by four.
    setGrid(2, 2);
    EXPECT_EQ(cells(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(status(2), "Pages 1-4 of 10");
    EXPECT_FALSE(win().enabled(field::PreviousPages));

    press(field::NextPages);
    EXPECT_EQ(cells(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_EQ(status(2), "Pages 5-8 of 10");
    // Control 0 is the window itself: the paging keys work there as well as in a control, as
    // PageUp in the page spin shows further down.
    ASSERT_TRUE(win().pressKey(0, rt::key::PageDown));
    run();
    EXPECT_EQ(cells(), (std::vector<int>{9, 10, 0, 0})) << "two cells hidden";
    EXPECT_EQ(status(2), "Pages 9-10 of 10");
    EXPECT_EQ(win().contents(field::PageSpin), "9");
    EXPECT_FALSE(win().enabled(field::NextPages));
    EXPECT_FALSE(win().clickMouse(kFirstCellImage + 2, rt::key::MouseLeft)) << "hidden";
    // The key still arrives although the Next item is disabled, so the stop at the last page has
    // to hold for the key too.
    ASSERT_TRUE(win().pressKey(0, rt::key::PageDown));
    run();
    EXPECT_EQ(cells(), (std::vector<int>{9, 10, 0, 0})) << "9 + 4 is beyond the last page";

    press(field::PreviousPages);
    EXPECT_EQ(cells(), (std::vector<int>{5, 6, 7, 8}));
    EXPECT_TRUE(win().enabled(field::NextPages));
    ASSERT_TRUE(win().pressKey(field::PageSpin, rt::key::PageUp));
    run();
    EXPECT_EQ(cells(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(win().enabled(field::PreviousPages));
    ASSERT_TRUE(win().pressKey(0, rt::key::PageUp));
    run();
    EXPECT_EQ(cells(), (std::vector<int>{1, 2, 3, 4}));

    // The spin sets the first page shown directly; it need not fall on a multiple of the grid, so
    // 3 starts a screenful of 3 to 6.
    type(field::PageSpin, "3");
    EXPECT_EQ(cells(), (std::vector<int>{3, 4, 5, 6}));
}

// Each choice, from the menu or the pop-up, ticks its item alone and names itself in the status
// bar; the zoomed page fills the client area below the tool bar and is drawn at the choice's
// scale, scrolling across except at the page's width.
TEST_F(PreviewTest, EachZoomChoiceTicksItsItemAloneAndScalesThePage) {
    open(3);
    // Sizes are the 425 x 550 page times the factor, rounded: 75% gives 318.75 x 412.5, shown as
    // 319 x 413, and the page width gives 400 / 425. No Zoom comes last because it must find a
    // zoomed page to remove.
    struct Case {
        int item;
        const char* status;
        rt::Size shown;
    } const cases[] = {
        {field::PageWidth, "Zoom (Page Width)", {400, 518}},
        {field::Zoom50, "Zoom (50%)", {213, 275}},
        {field::Zoom75, "Zoom (75%)", {319, 413}},
        {field::Zoom100, "Zoom (100%)", kLetter},
        {field::Zoom200, "Zoom (200%)", {850, 1100}},
        {field::Zoom300, "Zoom (300%)", {1275, 1650}},
        {field::NoZoom, "No Zoom", {}},
    };
    for (const Case& c : cases) {
        press(c.item);
        EXPECT_EQ(tickedZoomItems(), std::vector<int>{c.item});
        EXPECT_EQ(status(3), c.status);
        if (c.item == field::NoZoom) {
            EXPECT_FALSE(win().hasControl(kZoomImage));
            EXPECT_EQ(cells(), std::vector<int>{1});
            continue;
        }
        // Zooming removes the cell controls instead of hiding them, so cells() finds no first cell
        // and returns an empty list.
        EXPECT_TRUE(cells().empty());
        // The image is 18 lower than the 300 high client area: 282.
        EXPECT_EQ(win().geometry(kZoomImage), (rt::Rect{0, 0, 400, 282}));
        EXPECT_EQ(win().imageShownSize(kZoomImage), c.shown) << c.status;
        // At the page's width the page is exactly as wide as the control, so there is nothing to
        // scroll across.
        EXPECT_EQ(win().described(kZoomImage).horizontalScroll, c.item != field::PageWidth);
        EXPECT_TRUE(win().described(kZoomImage).verticalScroll);
        EXPECT_EQ(win().described(kZoomImage).cursor, rt::Cursor::ZoomIn);
    }

    // The pop-up ticks the current choice; dismissing it changes nothing.
    press(field::Zoom75);
    m_windows.choosePopup(7);
    press(field::ZoomButton);
    ASSERT_FALSE(m_windows.popupsShown().empty());
    // The menu is kept as it was when shown, before item 7 was chosen: its tick is on item 4, 75%,
    // while the window's own menu has already moved on to 300%.
    const rt::PopupMenu& shown = m_windows.popupsShown().back();
    EXPECT_EQ(shown.itemCount(), 7);
    for (const rt::PopupMenuItem& item : shown.items())
        EXPECT_EQ(item.ticked, item.number == 4) << item.text;
    EXPECT_EQ(tickedZoomItems(), std::vector<int>{field::Zoom300});
    m_windows.choosePopup(0);
    press(field::ZoomButton);
    EXPECT_EQ(tickedZoomItems(), std::vector<int>{field::Zoom300});
    EXPECT_EQ(status(3), "Zoom (300%)");
}

TEST_F(PreviewTest, AZoomedPagePagesOneAtATimeToTheLast) {
    open(10);
    press(field::Zoom100);
    // Zoomed, a step is one page, so nine presses lead from page 1 to page 10.
    for (int page = 2; page <= 10; ++page) {
        press(field::NextPages);
        EXPECT_EQ(zoomedPage(), page);
        EXPECT_EQ(status(2), "Page " + std::to_string(page) + " of 10");
    }
    EXPECT_FALSE(win().enabled(field::NextPages));
    ASSERT_TRUE(win().pressKey(0, rt::key::PageDown));
    run();
    EXPECT_EQ(zoomedPage(), 10);
    press(field::PreviousPages);
    EXPECT_EQ(zoomedPage(), 9);
}

TEST_F(PreviewTest, AClickedCellZoomsItsPageAndAClickOnTheZoomedPageReturnsToTheGrid) {
    open(10);
    setGrid(2, 2);
    press(field::NextPages);
    // The second screenful is 5 to 8, so its third cell, at offset 2, holds page 7.
    click(kFirstCellImage + 2);
    EXPECT_EQ(zoomedPage(), 7);
    EXPECT_EQ(status(3), "Zoom (Page Width)");
    EXPECT_EQ(tickedZoomItems(), std::vector<int>{field::PageWidth});
    EXPECT_FALSE(win().hasControl(kFirstCellBox)) << "the cells are gone";
    EXPECT_TRUE(win().enabled(field::PreviousPages));

    click(kZoomImage);
    EXPECT_FALSE(win().hasControl(kZoomImage));
    // The grid starts at the page that was zoomed, not at the screenful it was clicked in: 7 to
    // 10, not 5 to 8.
    EXPECT_EQ(cells(), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(tickedZoomItems(), std::vector<int>{field::NoZoom});
    EXPECT_EQ(win().described(kFirstCellBox).background, (rt::Rgb{255, 255, 255}));
}

// A spin given a number beyond its range takes the end of the range it passed.
TEST_F(PreviewTest, ASpinTakesTheNearestEndOfItsRange) {
    open(10);
    // The page spin's rows come first, while the grid is still 1 x 1. After the across spin has
    // gone to 10, the status would name a range such as "Pages 1-10 of 10" and not a single page.
    struct Case {
        int spin;
        const char* typed;
        const char* held;
    } const cases[] = {
        {field::PageSpin, "99", "10"}, {field::PageSpin, "0", "1"},
        {field::AcrossSpin, "0", "1"}, {field::AcrossSpin, "11", "10"},
        {field::DownSpin, "11", "10"},
    };
    for (const Case& c : cases) {
        type(c.spin, c.typed);
        EXPECT_EQ(win().contents(c.spin), c.held) << c.typed;
        if (c.spin == field::PageSpin) {
            EXPECT_EQ(status(2), std::string("Page ") + c.held + " of 10");
        }
    }
    // Hidden cells count too: ten pages fill ten of the 10 x 10 cells and the rest show 0.
    EXPECT_EQ(cells().size(), 100u);
}

TEST_F(PreviewTest, PrintAnswersCompletedAndEveryOtherWayOutCancelled) {
    writePages(2);
    struct Case {
        const char* what;
        // A lambda without captures converts to a plain function pointer, so each row can carry
        // its own way to close the window.
        bool (*close)(HeadlessWindow&);
        int response;
    } const cases[] = {
        {"Print", [](HeadlessWindow& w) { return w.press(field::Print); }, rt::CallCompleted},
        {"Print button", [](HeadlessWindow& w) { return w.press(field::PrintButton); },
         rt::CallCompleted},
        {"Exit", [](HeadlessWindow& w) { return w.press(field::Exit); }, rt::CallCancelled},
        {"Exit button", [](HeadlessWindow& w) { return w.press(field::ExitButton); },
         rt::CallCancelled},
        {"close box", [](HeadlessWindow& w) { return w.closeBox(); }, rt::CallCancelled},
    };
    for (const Case& c : cases) {
        // start() and not open(): every round runs a new preview on the same two pages, where
        // open() would add more page files each time.
        start();
        ASSERT_NE(preview(), nullptr) << c.what;
        ASSERT_TRUE(c.close(win())) << c.what;
        run();
        EXPECT_FALSE(running()) << c.what;
        EXPECT_EQ(preview(), nullptr) << c.what;
        EXPECT_EQ(response(), c.response) << c.what;
    }
}

TEST_F(PreviewTest, ResizingLaysTheGridOutAgainAndRescalesThePageWidth) {
    open(4);
    EXPECT_EQ(win().geometry(kFirstCellImage), (rt::Rect{1, 1, 216, 280}));
    resize(800, 600);
    // The expected cell comes from the layout function, whose figures have their own tests; what
    // is checked here is that the window applies it, to the image and its box alike.
    const rt::Rect cell = thumbnailCells({800, 600}, 1, 1, kLetter).front();
    EXPECT_EQ(win().geometry(kFirstCellImage), cell);
    EXPECT_EQ(win().geometry(kFirstCellBox), cell);

    press(field::PageWidth);
    // 800 / 425 x 550 is 1035.3, and after the next resize 500 / 425 x 550 is 647.1: the factor
    // follows the window's width while the choice stays Page Width.
    EXPECT_EQ(win().imageShownSize(kZoomImage), (rt::Size{800, 1035}));
    resize(500, 300);
    EXPECT_EQ(win().imageShownSize(kZoomImage), (rt::Size{500, 647}));
    EXPECT_EQ(win().geometry(kZoomImage), (rt::Rect{0, 0, 500, 282}));
}

// A minimised window, one too small for a 10 x 10 grid, and a first page that does not load
// still show every cell at 1 x 1 at least.
TEST_F(PreviewTest, NoWindowIsTooSmallAndNoPageTooBrokenToShow) {
    writePages(2);
    // open() would resize the window at once; start() alone leaves it at 0 x 0, as the next checks
    // need.
    start();
    ASSERT_NE(preview(), nullptr);
    EXPECT_EQ(win().geometry(0), (rt::Rect{})) << "not sized yet";
    EXPECT_EQ(win().geometry(kFirstCellImage), (rt::Rect{1, 1, 1, 1}));

    resize(100, 40);
    setGrid(10, 10);
    const std::vector<int> shown = cells();
    ASSERT_EQ(shown.size(), 100u);
    for (int k = 0; k < 100; ++k) {
        const rt::Rect cell = win().geometry(kFirstCellImage + k);
        EXPECT_TRUE(cell.width >= 1 && cell.height >= 1) << k;
    }
    EXPECT_EQ(win().geometry(0).width, 315) << "the minimum width";

    // The first preview has to end before the next starts, as the fixture finds the window by its
    // label.
    press(field::Exit);
    // Opening the stream empties the file, and the temporary closes at the end of the statement,
    // so the new content is on disk before the preview starts.
    std::ofstream(m_pages.front()) << "not a page image\n";
    start();
    resize(400, 300);
    EXPECT_EQ(cells(), (std::vector<int>{1}));
    // Without a page size there are no proportions to keep, so the cell fills the 398 x 280
    // available instead of narrowing to 216.
    EXPECT_EQ(win().geometry(kFirstCellImage), (rt::Rect{1, 1, 398, 280}));
    press(field::PageWidth);
    EXPECT_EQ(zoomedPage(), 1);
    EXPECT_EQ(win().imageShownSize(kZoomImage), (rt::Size{})) << "fits the control";
    // A first page that fails to load does not stop the paging.
    press(field::NextPages);
    EXPECT_EQ(zoomedPage(), 2);
}

}  // namespace
}  // namespace reports::test
