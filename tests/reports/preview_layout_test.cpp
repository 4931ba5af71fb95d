// The report preview's arithmetic: thumbnail cells that keep the page's proportions and never
// shrink below 1 x 1, the zoom factors and pop-up, and the status bar's page text.
#include "reports/preview_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "runtime/popup_menu.h"

namespace rt {
// Checks the layout functions by value, with no window: sizes, counts and zoom choices go in, and
// the rectangles, sizes and texts that come back are compared with fixed figures. An empty size
// stands for a page whose size is unknown. PrintTo is in namespace rt because GoogleTest looks it
// up through its argument's namespace; a failed comparison then prints a rectangle's x, y, width
// and height.
static void PrintTo(const Rect& r, std::ostream* out) {
    *out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}
}  // namespace rt

namespace reports {
namespace {

// 8.5 x 11 inches at 50 units to the inch: a cell of these proportions is 550 / 425, about 1.294,
// times as high as it is wide.
constexpr rt::Size kLetter{425, 550};

TEST(PreviewLayoutTest, CellsKeepThePagesProportionsRowByRow) {
    // Cells start at 1, 1 and stand 3 apart. Two down in a height of 280 get (280 - 3) / 2 = 138
    // each; a letter page that high is 138 x 425 / 550 = 106.6 wide, cut to 106, so the second
    // column moves in to 1 + 106 + 3 = 110.
    struct Case {
        const char* what;
        rt::Size client;
        int across, down;
        rt::Size page;
        std::vector<rt::Rect> cells;
    } const cases[] = {
        // 398 x 280 is too wide for a letter page: narrowed to 280 / (550 / 425).
        {"one cell", {400, 300}, 1, 1, kLetter, {{1, 1, 216, 280}}},
        {"a tall window lowers the cell", {400, 800}, 1, 1, kLetter, {{1, 1, 398, 515}}},
        {"two by two",
         {400, 300},
         2,
         2,
         kLetter,
         {{1, 1, 106, 138}, {110, 1, 106, 138}, {1, 142, 106, 138}, {110, 142, 106, 138}}},
        {"an unknown page fills the cell",
         {400, 300},
         2,
         1,
         {},
         {{1, 1, 197, 280}, {201, 1, 197, 280}}},
        {"a minimised window", {0, 0}, 1, 1, kLetter, {{1, 1, 1, 1}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(thumbnailCells(c.client, c.across, c.down, c.page), c.cells) << c.what;
    // Across 11 counts as 10 and down 0 as 1, which makes 10 x 1 cells.
    EXPECT_EQ(thumbnailCells({400, 300}, 11, 0, kLetter).size(), 10u) << "1 to 10 across and down";
}

// However small the window and however many the cells, each is at least 1 x 1 and none
// overlaps the next.
TEST(PreviewLayoutTest, NoCellIsEmptyInASmallWindow) {
    // Gaps alone can exceed the room: a height of 40 leaves 20 for the cells, while ten rows need
    // nine gaps of 3, or 27. The 850 x 1 page is so flat that its proportions would give a height
    // well below 1.
    struct Case {
        rt::Size client;
        int across, down;
        rt::Size page;
    } const cases[] = {
        {{0, 0}, 10, 10, kLetter}, {{315, 40}, 10, 10, kLetter}, {{315, 5}, 3, 2, kLetter},
        {{1, 1}, 1, 1, {}},        {{-5, -5}, 2, 2, kLetter},    {{315, 18}, 10, 10, {850, 1}},
    };
    for (const Case& c : cases) {
        const std::vector<rt::Rect> cells = thumbnailCells(c.client, c.across, c.down, c.page);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>(c.across * c.down));
        for (std::size_t k = 0; k < cells.size(); ++k) {
            EXPECT_GE(cells[k].width, 1) << c.client.width << " x " << c.client.height;
            EXPECT_GE(cells[k].height, 1) << c.client.width << " x " << c.client.height;
            // The first cell of a row has no left neighbour: cells[k - 1] would be the end of the
            // row above, or out of range at k = 0.
            if (k % c.across != 0) {
                EXPECT_GT(cells[k].x, cells[k - 1].x + cells[k - 1].width);
            }
        }
    }
}

TEST(PreviewLayoutTest, ZoomFactorsAndTheDrawnPage) {
    EXPECT_DOUBLE_EQ(zoomFactor(Zoom::PageWidth, 850, 425), 2.0);
    EXPECT_DOUBLE_EQ(zoomFactor(Zoom::PageWidth, 850, 0), 1.0) << "an unknown page";
    EXPECT_DOUBLE_EQ(zoomFactor(Zoom::Percent75, 850, 425), 0.75);
    EXPECT_DOUBLE_EQ(zoomFactor(Zoom::Percent300, 0, 0), 3.0);

    EXPECT_EQ(zoomedPageSize(kLetter, 2.0), (rt::Size{850, 1100}));
    // 550 x 400 / 425 is 517.6 and becomes 518: the drawn page rounds to the nearest, while
    // thumbnail cells drop the fraction.
    EXPECT_EQ(zoomedPageSize(kLetter, 400.0 / 425), (rt::Size{400, 518}));
    EXPECT_EQ(zoomedPageSize(kLetter, 0.0), (rt::Size{1, 1})) << "a minimised window";
    EXPECT_EQ(zoomedPageSize({}, 2.0), (rt::Size{})) << "an unknown page fits the control";
}

TEST(PreviewLayoutTest, ThePopUpTicksTheCurrentZoomOnly) {
    EXPECT_EQ(zoomPopupText(Zoom::None), "+No Zoom|-|-Page Width|-50%|-75%|-100%|-200%|-300%");
    EXPECT_EQ(zoomPopupText(Zoom::Percent200),
              "-No Zoom|-|-Page Width|-50%|-75%|-100%|+200%|-300%");
    for (int choice = 0; choice < kZoomChoices; ++choice) {
        // A lone - is a separator and takes no number. Items count from 1 and choices from 0, so
        // Percent200, choice 5, is item 6.
        const rt::PopupMenu menu = rt::PopupMenu::parse(zoomPopupText(static_cast<Zoom>(choice)));
        ASSERT_EQ(menu.itemCount(), kZoomChoices);
        for (const rt::PopupMenuItem& item : menu.items())
            if (!item.separator) {
                EXPECT_EQ(item.ticked, item.number == choice + 1) << item.text;
            }
    }
    // These are C strings; EXPECT_EQ would compare their addresses, not their characters.
    EXPECT_STREQ(zoomStatusText(Zoom::PageWidth), "Zoom (Page Width)");
    EXPECT_STREQ(zoomStatusText(Zoom::Percent50), "Zoom (50%)");
}

TEST(PreviewLayoutTest, TheStatusTextNamesThePagesShown) {
    // The last page shown is current + cells - 1, held to the count: 9 + 4 - 1 = 12 becomes 10. If
    // that leaves a single page, the text is singular.
    struct Case {
        int current, cells, count;
        const char* text;
    } const cases[] = {
        {1, 1, 10, "Page 1 of 10"},   {1, 4, 10, "Pages 1-4 of 10"}, {9, 4, 10, "Pages 9-10 of 10"},
        {10, 4, 10, "Page 10 of 10"}, {1, 4, 1, "Page 1 of 1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagesShownText(c.current, c.cells, c.count), c.text);
}

}  // namespace
}  // namespace reports
