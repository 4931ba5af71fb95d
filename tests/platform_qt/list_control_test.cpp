// The list control as a widget: columns from the format string, the widths the user drags, the
// page-loaded mode that reports scrolling instead of acting on it, and the keys that move the
// highlight or belong to the menus. The list's rules, its highlight, double clicks, the typed
// keys it reports and a procedure driving it are the contract's (window_system_contract.h).
#include "platform/qt/list_control.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <functional>

#include "qt_test_support.h"

namespace rt::qt::test {
namespace {

constexpr int List = 1;

class ListControlTest : public ::testing::Test {
protected:
    ListControlTest() {
        ControlDescription list = at(control(ControlKind::List, List), 4, 4, 190, 90);
        list.format = "80L(2)|M~Service~@s30@60L(2)|~URL~@s90@40R~Name~@s5@";
        list.pageLoaded = true;
        list.variable = "choice";
        m_window = std::make_unique<OpenWindow>(m_system, m_scheduler, window({list}),
                                                std::vector<Binding>{bind(m_choice)});
        m_list = &m_window->peer().list(List);
        m_list->setRows({{"Bank", "bank.example", "Ann"},
                         {"Mail", "mail.example", "Bob"},
                         {"Shop", "shop.example", "Carlo Maria"}});
        m_window->peer().display(List);
        m_list->setScrollBarShown(true);
        m_list->setThumb(40);
        m_window->take();
    }

    Scheduler m_scheduler;
    QtWindowSystem m_system;
    std::int32_t m_choice = 2;
    std::unique_ptr<OpenWindow> m_window;
    ListControl* m_list = nullptr;
};

TEST_F(ListControlTest, ColumnsComeFromTheFormatString) {
    QTreeWidget& view = m_list->view();
    const DialogUnits& units = m_window->peer().units();
    ASSERT_EQ(view.columnCount(), 3);
    EXPECT_EQ(view.headerItem()->text(0), "Service");
    EXPECT_EQ(view.header()->sectionSize(1), units.toPixelsX(60));
    EXPECT_EQ(view.header()->sectionResizeMode(0), QHeaderView::Interactive);
    EXPECT_EQ(view.header()->sectionResizeMode(1), QHeaderView::Fixed);
    EXPECT_EQ(view.topLevelItem(2)->text(2), "Carlo");  // through the column's picture
    // Blanks that pad a field show as nothing, not as an elided run of spaces.
    m_list->setRows({{"Bank" + std::string(26, ' '), "bank.example" + std::string(78, ' '), ""}});
    EXPECT_EQ(view.topLevelItem(0)->text(0), "Bank");
    EXPECT_EQ(view.topLevelItem(0)->text(1), "bank.example");
    EXPECT_EQ(view.topLevelItem(0)->textAlignment(2), int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(ListControlTest, TheFormatTellsTheWidthsTheUserDraggedInDialogUnits) {
    const std::string described = "80L(2)|M~Service~@s30@60L(2)|~URL~@s90@40R~Name~@s5@";
    EXPECT_EQ(m_list->format(), described);  // untouched: the very string set

    // The user drags the right edge of the Service column 40 pixels to the right.
    QHeaderView* header = m_list->view().header();
    const int edge = header->sectionSize(0) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    const int pixels = header->sectionSize(0);
    ASSERT_EQ(pixels, m_window->peer().units().toPixelsX(80) + 40);

    const std::string saved = m_list->format();
    const int units = m_window->peer().units().toUnitsX(pixels);
    EXPECT_EQ(saved, std::to_string(units) + described.substr(2));
    // Set again the next time, the saved format shows the same widths and saves the same.
    ASSERT_TRUE(m_list->setFormat(described));
    ASSERT_TRUE(m_list->setFormat(saved));
    EXPECT_NEAR(header->sectionSize(0), pixels, m_window->peer().units().toPixelsX(1));
    EXPECT_EQ(m_list->format(), saved);
}

TEST_F(ListControlTest, ScrollingIsReportedAndTheListStaysWhereItIs) {
    struct Case {
        const char* what;
        int line;  // highlighted before
        std::function<void(ListControl&)> act;
        EventKind expected;
    };
    const Case cases[] = {
        {"bar page down", 2,
         [](ListControl& l) { l.scrollBar().triggerAction(QAbstractSlider::SliderPageStepAdd); },
         EventKind::PageDown},
        {"bar bottom", 2,
         [](ListControl& l) { l.scrollBar().triggerAction(QAbstractSlider::SliderToMaximum); },
         EventKind::ScrollBottom},
        {"bar line up", 2,
         [](ListControl& l) { l.scrollBar().triggerAction(QAbstractSlider::SliderSingleStepSub); },
         EventKind::ScrollUp},
        {"PgDn key", 2, [](ListControl& l) { QTest::keyClick(&l.view(), Qt::Key_PageDown); },
         EventKind::PageDown},
        {"Ctrl+Home", 2,
         [](ListControl& l) { QTest::keyClick(&l.view(), Qt::Key_Home, Qt::ControlModifier); },
         EventKind::ScrollTop},
        {"Down on the last row", 3,
         [](ListControl& l) { QTest::keyClick(&l.view(), Qt::Key_Down); }, EventKind::ScrollDown},
        {"Up on the first row", 1, [](ListControl& l) { QTest::keyClick(&l.view(), Qt::Key_Up); },
         EventKind::ScrollUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_list->setSelectedLine(c.line);
        c.act(*m_list);
        const std::vector<Event> events = m_window->take();
        EXPECT_EQ(events, (std::vector<Event>{{c.expected, List}}));
        EXPECT_EQ(m_list->thumb(), 40);
        EXPECT_EQ(m_list->selectedLine(), c.line);
        EXPECT_EQ(m_list->view().verticalScrollBar()->value(), 0);
    }
}

TEST_F(ListControlTest, TheDownKeyMovesTheHighlightWithinThePage) {
    EXPECT_EQ(m_list->selectedLine(), 2);  // shown from the bound variable
    QTest::keyClick(&m_list->view(), Qt::Key_Down);
    EXPECT_EQ(m_window->take(), (std::vector<Event>{{EventKind::NewSelection, List}}));
    EXPECT_EQ(m_choice, 3);
    EXPECT_EQ(m_window->peer().contents(List), "3");
}

// Keys pressed with Alt belong to the menus: the list reports none of them to the locator.
TEST_F(ListControlTest, KeysPressedWithAltAreNoAlertKeys) {
    QTest::keyClick(&m_list->view(), Qt::Key_M, Qt::AltModifier);
    EXPECT_TRUE(m_window->take(EventKind::AlertKey).empty());
}

}  // namespace
}  // namespace rt::qt::test
