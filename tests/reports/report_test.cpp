// The report engine's layout: bands in thousandths of an inch, page breaks, the page number, and
// values through their pictures.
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

class ReportTest : public testing::Test {
protected:
    rt::Report makeReport(ui::ReportOrder order = ui::ReportOrder::Service) {
        return rt::Report(m_windows, ui::passwordListReport(order),
                          {rt::bind(m_service), rt::bind(m_url), rt::bind(m_name),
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

    rt::headless::HeadlessWindowSystem m_windows;
    rt::PageQueue m_pages;
    std::string m_service, m_url, m_name, m_password, m_notes;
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
    m_password = "abcdefghijklmnopqrstuvwxyz";  // @s20 keeps 20
    m_notes = "line one\nline two";
    ASSERT_TRUE(report.print(field::Detail));
    ASSERT_TRUE(report.endPage());
    const PageDrawing p = page(1);
    const std::vector<std::string> fourth = column(p, 5550);
    EXPECT_EQ(fourth, (std::vector<std::string>{"Password", "abcdefghijklmnopqrst"}));
    bool memo = false, footer = false, title = false;
    for (const PageMark& m : p.marks) {
        if (m.kind == MarkKind::Memo) {
            memo = true;
            EXPECT_EQ(m.text, "line one\nline two");
            EXPECT_EQ(m.rect, (rt::Rect{5552, 1720 + 229, 1400, 170}));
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

TEST_F(ReportTest, NothingPrintedMakesNoPageAndWrongBindingsAreRefused) {
    rt::Report report = makeReport();
    EXPECT_TRUE(report.endPage());
    EXPECT_TRUE(m_pages.empty());
    EXPECT_THROW(rt::Report(m_windows, ui::passwordListReport(ui::ReportOrder::Name),
                            {rt::bind(m_service)}, m_pages),
                 std::invalid_argument);
}

}  // namespace
