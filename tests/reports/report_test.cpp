// The report engine's layout: bands in thousandths of an inch, values printed whole with rows
// grown to hold them, page breaks that never split a row shorter than a page, the user's name
// and the page number, and values through their pictures.
#include "runtime/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/headless_page.h"
#include "platform/headless/headless_window_system.h"
#include "runtime/page_queue.h"
#include "ui/password_list_report.h"

namespace {

using rt::MarkKind;
using rt::PageDrawing;
using rt::PageMark;
namespace field = ui::password_list_report;

// The headless window system sets Arial 10 at 16 characters to a 1400-wide column, 166 apart.
constexpr int kLine = 166;
constexpr int kAreaTop = 1720, kAreaBottom = 1720 + 7281;

class ReportTest : public testing::Test {
protected:
    rt::Report makeReport(ui::ReportOrder order = ui::ReportOrder::Service) {
        return rt::Report(m_windows, ui::passwordListReport(order),
                          {rt::bind(m_user), rt::bind(m_service), rt::bind(m_url), rt::bind(m_name),
                           rt::bind(m_password), rt::bind(m_notes)},
                          m_pages);
    }

    PageDrawing page(std::size_t number) const {
        return rt::headless::readPageImage(m_pages.files().at(number - 1)).value();
    }

    // The texts printed on a page at rect.x == x, top to bottom.
    static std::vector<std::string> column(const PageDrawing& page, int x) {
        std::vector<std::string> texts;
        for (const PageMark& m : page.marks)
            if (m.kind != MarkKind::Line && m.kind != MarkKind::Box && m.rect.x == x)
                texts.push_back(m.text);
        return texts;
    }

    // The marks of a page's rows (below the header) that lie at x, top to bottom as printed.
    static std::vector<PageMark> marksAt(const PageDrawing& page, int x) {
        std::vector<PageMark> marks;
        for (const PageMark& m : page.marks)
            if (m.rect.x == x && m.rect.y >= kAreaTop) marks.push_back(m);
        return marks;
    }
    // A text's lines as printed, put together again.
    static std::string joined(const std::string& lines) {
        std::string text;
        for (char c : lines)
            if (c != '\n') text += c;
        return text;
    }
    // The user's name in the header of a page, empty if missing.
    static std::string headerUser(const PageDrawing& page) {
        for (const PageMark& m : page.marks)
            if (m.rect.x == 1450 && m.rect.y == 1020) return m.text;
        return {};
    }

    rt::headless::HeadlessWindowSystem m_windows;
    rt::PageQueue m_pages;
    std::string m_user = "Alice", m_service, m_url, m_name, m_password, m_notes;
};

// 7281 thousandths of page area hold fifteen detail bands of 458: the sixteenth starts page 2.
TEST_F(ReportTest, DetailBandsFlowDownThePageAreaAndBreakToANewPage) {
    rt::Report report = makeReport();
    for (int i = 1; i <= 16; ++i) {
        m_service = "S" + std::to_string(i);
        ASSERT_TRUE(report.print(field::Detail));
    }
    EXPECT_EQ(report.pageCount(), 1);  // page 2 is still open
    ASSERT_TRUE(report.endPage());
    ASSERT_EQ(m_pages.size(), 2u);

    const std::vector<std::string> first = column(page(1), 1050);
    ASSERT_EQ(first.size(), 16u);  // the header's "Service", then fifteen entries
    EXPECT_EQ(first[0], "Service");
    EXPECT_EQ(first[1], "S1");
    EXPECT_EQ(first[15], "S15");
    EXPECT_EQ(column(page(2), 1050), (std::vector<std::string>{"Service", "S16"}));

    // The bands' places: the title at the header's top, rows from the page area's top, the
    // page number in the footer.
    for (const PageMark& m : page(1).marks) {
        if (m.text == "Passwords by Service") {
            EXPECT_EQ(m.rect, (rt::Rect{1000, 1020, 6000, 220}));
        } else if (m.text == "S1") {
            EXPECT_EQ(m.rect, (rt::Rect{1050, 1770, 1400, 170}));
        } else if (m.text == "S15") {
            EXPECT_EQ(m.rect.y, 1770 + 14 * 458);
        }
    }
    EXPECT_EQ(column(page(1), 6250), (std::vector<std::string>{"Page    1"}));
    EXPECT_EQ(column(page(2), 6250), (std::vector<std::string>{"Page    2"}));
}

TEST_F(ReportTest, ValuesPrintThroughTheirPicturesAndFontsAreResolved) {
    rt::Report report = makeReport(ui::ReportOrder::Url);
    m_password = "abcdefghijklmnopqrstuvwxyz";  // @s30 keeps it all, on two lines
    m_notes = "line one\nline two";
    ASSERT_TRUE(report.print(field::Detail));
    ASSERT_TRUE(report.endPage());
    const PageDrawing p = page(1);
    const std::vector<std::string> fourth = column(p, 5550);
    EXPECT_EQ(fourth, (std::vector<std::string>{"Password", "abcdefghijklmnop\nqrstuvwxyz"}));
    bool memo = false, footer = false, title = false;
    for (const PageMark& m : p.marks) {
        if (m.kind == MarkKind::Memo) {
            memo = true;
            EXPECT_EQ(m.text, "line one\nline two");
            // Below the password's second line, two lines high.
            EXPECT_EQ(m.rect, (rt::Rect{5552, 1720 + 229 + (2 * kLine - 170), 1400, 2 * kLine}));
        }
        if (m.text == "Page    1") {
            footer = true;
            EXPECT_EQ(m.font, (rt::Font{"Arial", 8, 400, {}}));
        }
        if (m.text == "Passwords by URL") {
            title = true;
            EXPECT_EQ(m.font, (rt::Font{"Arial", 10, 700, {}}));
            EXPECT_EQ(m.align, rt::Align::Centred);
        }
    }
    EXPECT_TRUE(memo && footer && title);
}

// A paper list is a backup: every value prints whole, wrapped within its column, and the row
// grows to hold the tallest column. The password's extra line pushes the notes down, the rules
// stretch to the row's new bottom, the closing line moves there and the next row starts below.
TEST_F(ReportTest, EveryValuePrintsWholeAndTheRowGrowsToHoldIt) {
    rt::Report report = makeReport();
    m_service = "Service named thirty chars wid";           // 2 lines
    m_url = "https://example.org/" + std::string(70, 'u');  // 90 characters, 6 lines
    m_name = "login";                                       // 1 line
    m_password = "p4ssw0rd-of-thirty-characters!";          // 2 lines
    m_notes = "first line of notes\r\nsecond\nthird";       // 4 lines: the first wraps
    ASSERT_TRUE(report.print(field::Detail));
    m_service = "Next";
    m_url = m_name = m_password = m_notes = "";
    ASSERT_TRUE(report.print(field::Detail));
    ASSERT_TRUE(report.endPage());
    const PageDrawing p = page(1);

    struct Column {
        int x;
        std::string value;
        int y;  // where the value's first line prints
        int lines;
    };
    const int passwordGrew = 2 * kLine - 170;
    const Column columns[] = {
        {1050, "Service named thirty chars wid", kAreaTop + 50, 2},
        {2550, "https://example.org/" + std::string(70, 'u'), kAreaTop + 50, 6},
        {4050, "login", kAreaTop + 50, 1},
        {5550, "p4ssw0rd-of-thirty-characters!", kAreaTop + 50, 2},
        {5552, "first line of notessecondthird", kAreaTop + 250 + passwordGrew, 4},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(c.value);
        const std::vector<PageMark> marks = marksAt(p, c.x);
        ASSERT_FALSE(marks.empty());
        EXPECT_EQ(joined(marks[0].text), c.value);
        EXPECT_EQ(marks[0].rect.y, c.y);
        EXPECT_EQ(marks[0].rect.height, std::max(170, c.lines * kLine));
    }
    EXPECT_EQ(marksAt(p, 5552)[0].text, "first line of \nnotes\nsecond\nthird");

    // The URL's six lines are the tallest column: the row grows by what they add.
    const int row = 458 + (6 * kLine - 170);
    int rules = 0;
    for (const PageMark& m : p.marks) {
        if (m.kind == MarkKind::Line && m.rect.y == kAreaTop && m.rect.width == 0) {
            ++rules;
            EXPECT_EQ(m.rect.height, 460 + row - 458);
        }
    }
    EXPECT_EQ(rules, 3);
    EXPECT_EQ(marksAt(p, 1050).at(2).rect.y, kAreaTop + row + 50) << "the next row";
    std::vector<int> closingLines;
    for (const PageMark& m : marksAt(p, 1050))
        if (m.kind == MarkKind::Line) closingLines.push_back(m.rect.y);
    EXPECT_EQ(closingLines, (std::vector<int>{kAreaTop + row + 2, kAreaTop + row + 460}));
}

// A grown row that fits a page but not what is left of this one goes whole to the next page.
// One taller than a page starts a page of its own and runs on, line by line, over as many as
// it needs; every page keeps its header with the user's name, its rules and its footer, and
// the next row follows the tall one's last line.
TEST_F(ReportTest, RowsNeverSplitUnlessTallerThanAPage) {
    rt::Report report = makeReport();
    for (int i = 1; i <= 14; ++i) {
        m_service = "S" + std::to_string(i);
        ASSERT_TRUE(report.print(field::Detail));
    }
    m_service = "Grown";
    m_notes = "one\ntwo\nthree\nfour\nfive\nsix";  // 6 lines: 458 + 6 x 166 - 170 > 7281 - 14 x 458
    ASSERT_TRUE(report.print(field::Detail));
    m_service = "Tall";
    m_notes.clear();
    for (int i = 1; i <= 100; ++i)
        m_notes += "note " + std::to_string(i) + "\n";
    m_notes.pop_back();
    ASSERT_TRUE(report.print(field::Detail));
    m_service = "After";
    m_notes = "last";
    ASSERT_TRUE(report.print(field::Detail));
    ASSERT_TRUE(report.endPage());

    ASSERT_EQ(m_pages.size(), 5u);
    EXPECT_EQ(column(page(1), 1050).back(), "S14");
    EXPECT_EQ(column(page(2), 1050), (std::vector<std::string>{"Service", "Grown"}));
    EXPECT_EQ(marksAt(page(2), 5552).at(0).text, "one\ntwo\nthree\nfour\nfive\nsix");
    EXPECT_EQ(column(page(3), 1050), (std::vector<std::string>{"Service", "Tall"}));
    EXPECT_EQ(column(page(5), 1050), (std::vector<std::string>{"Service", "After"}));

    std::vector<std::string> notes;
    for (std::size_t number = 3; number <= 5; ++number) {
        SCOPED_TRACE(number);
        const PageDrawing p = page(number);
        EXPECT_EQ(headerUser(p), "Alice");
        const std::vector<PageMark> marks = marksAt(p, 5552);
        ASSERT_FALSE(marks.empty());
        for (const PageMark& m : marks) {
            EXPECT_GE(m.rect.y, kAreaTop);
            EXPECT_LE(m.rect.y + m.rect.height, kAreaBottom);
        }
        for (const PageMark& m : marks) {
            for (std::size_t at = 0; at <= m.text.size();) {
                const std::size_t end = std::min(m.text.find('\n', at), m.text.size());
                notes.push_back(m.text.substr(at, end - at));
                at = end + 1;
            }
        }
        if (number > 3) {
            EXPECT_EQ(marks[0].rect.y, kAreaTop) << "a continued page starts at the area's top";
            int rulesFromTheTop = 0;
            for (const PageMark& m : p.marks)
                rulesFromTheTop += m.kind == MarkKind::Line && m.rect.y == kAreaTop;
            EXPECT_EQ(rulesFromTheTop, 3);
        }
    }
    ASSERT_EQ(notes.size(), 101u);  // the tall row's hundred, then the last row's
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(notes[static_cast<std::size_t>(i - 1)], "note " + std::to_string(i));
    EXPECT_EQ(notes.back(), "last");
    const PageMark tallEnd = marksAt(page(5), 5552).at(0);
    // The row's bottom lies 38 below its notes (458 - 420), and the next row's service 50 below.
    for (const PageMark& m : page(5).marks)
        if (m.text == "After") {
            EXPECT_EQ(m.rect.y, tallEnd.rect.y + tallEnd.rect.height + 38 + 50);
        }
    EXPECT_EQ(column(page(5), 6250), (std::vector<std::string>{"Page    5"}));
}

// The page header cannot grow: the user's name there keeps to one line, a long one in a
// smaller font.
TEST_F(ReportTest, TheUsersNameHeadsEveryPageWholeOnOneLine) {
    struct Case {
        std::string user;
        int points;
    };
    for (const Case& c : {Case{"Alice", 10}, Case{std::string(30, 'W'), 6}}) {
        SCOPED_TRACE(c.user);
        m_user = c.user;
        rt::PageQueue pages;
        rt::Report report(m_windows, ui::passwordListReport(ui::ReportOrder::Name),
                          {rt::bind(m_user), rt::bind(m_service), rt::bind(m_url), rt::bind(m_name),
                           rt::bind(m_password), rt::bind(m_notes)},
                          pages);
        for (int i = 0; i < 16; ++i)
            ASSERT_TRUE(report.print(field::Detail));
        ASSERT_TRUE(report.endPage());
        ASSERT_EQ(pages.size(), 2u);
        for (const std::string& file : pages.files()) {
            const PageDrawing p = rt::headless::readPageImage(file).value();
            EXPECT_EQ(headerUser(p), c.user);
            for (const PageMark& m : p.marks)
                if (m.text == c.user) {
                    EXPECT_EQ(m.font.points, c.points);
                }
        }
    }
}

TEST_F(ReportTest, NothingPrintedMakesNoPageAndWrongBindingsAreRefused) {
    rt::Report report = makeReport();
    EXPECT_TRUE(report.endPage());
    EXPECT_TRUE(m_pages.empty());
    EXPECT_THROW(rt::Report(m_windows, ui::passwordListReport(ui::ReportOrder::Name),
                            {rt::bind(m_service)}, m_pages),
                 std::invalid_argument);
}

}  // namespace
