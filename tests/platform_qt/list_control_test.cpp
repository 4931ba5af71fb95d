// The list control: columns from the format string, the page-loaded mode that reports
// scrolling and typed keys as events instead of acting on them, and a procedure that drives
// the list through its window.
#include "platform/qt/list_control.h"

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QScrollBar>
#include <QTest>
#include <functional>
#include <stdexcept>

#include "platform/qt/qt_runtime_host.h"
#include "qt_test_support.h"
#include "runtime/key_codes.h"
#include "runtime/runtime.h"
#include "runtime/window.h"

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

TEST_F(ListControlTest, MovingTheHighlightWritesTheChoiceAndPostsNewSelection) {
    EXPECT_EQ(m_list->selectedLine(), 2);  // shown from the bound variable
    QTest::keyClick(&m_list->view(), Qt::Key_Down);
    EXPECT_EQ(m_window->take(), (std::vector<Event>{{EventKind::NewSelection, List}}));
    EXPECT_EQ(m_choice, 3);
    EXPECT_EQ(m_window->peer().contents(List), "3");
}

TEST_F(ListControlTest, ADoubleClickOnARowAcceptsTheList) {
    QWidget* rows = m_list->view().viewport();
    doubleClick(rows, m_list->view().visualItemRect(m_list->view().topLevelItem(0)).center());
    EXPECT_EQ(m_window->take(),
              (std::vector<Event>{{EventKind::NewSelection, List}, {EventKind::Accepted, List}}));
    EXPECT_EQ(m_system.keyCode(), key::MouseLeftDouble);
    EXPECT_EQ(m_choice, 1);

    // Below the rows there is nothing to accept.
    doubleClick(rows, QPoint(10, rows->height() - 2));
    EXPECT_TRUE(m_window->take().empty());
}

TEST_F(ListControlTest, TypedKeysFromTheDigitsUpAreAlertKeysForTheLocator) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> press;
        int expected;  // the key code reported; 0 for none
    };
    const Case cases[] = {
        {"m", [](QWidget* w) { QTest::keyClick(w, Qt::Key_M); }, 'm'},
        {"! (Shift+1)", [](QWidget* w) { QTest::keyClick(w, '!'); }, '!'},
        {"F1", [](QWidget* w) { QTest::keyClick(w, Qt::Key_F1); }, 0x170},
        {"space", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Space); }, 0},
        {"Ctrl+M", [](QWidget* w) { QTest::keyClick(w, Qt::Key_M, Qt::ControlModifier); }, 0},
        {"Alt+M", [](QWidget* w) { QTest::keyClick(w, Qt::Key_M, Qt::AltModifier); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.press(&m_list->view());
        const std::vector<Event> alerts = m_window->take(EventKind::AlertKey);
        std::vector<Event> expected;
        if (c.expected) expected.push_back({EventKind::AlertKey, List, c.expected});
        EXPECT_EQ(alerts, expected);
    }
}

// Through rt::Window: fills a page when the window opens, logs the user's highlight (and
// whether the right button moved it) and typed characters, and on Close closes the window and
// tries its list once more.
constexpr int Close = 2;
using Log = std::vector<std::string>;

Task<void> Browse(ThreadContext& ctx, Log* log) {
    ControlDescription rows = at(control(ControlKind::List, List), 4, 4, 190, 70);
    rows.format = "80L(2)|M~Service~@s30@";
    rows.pageLoaded = true;
    Window win(ctx,
               window({rows, at(control(ControlKind::Button, Close, "Close"), 4, 80, 40, 14)}));
    while (Event ev = co_await win.accept()) {
        ListPeer& list = win.list(List);
        if (ev.kind == EventKind::OpenWindow) {
            std::vector<ListPeer::Row> page;
            for (int row = 1; row <= list.visibleRows(); ++row)
                page.push_back({"Service " + std::to_string(row)});
            list.setRows(page);
            list.setSelectedLine(2);
            list.setScrollBarShown(true);
            list.setThumb(-5);
            log->push_back(list.setFormat("80Q") ? "took a bad format" : "kept " + list.format());
        } else if (ev.kind == EventKind::NewSelection) {
            const bool right = ctx.windows().keyCode() == key::MouseRight;
            log->push_back("line " + std::to_string(list.selectedLine()) + (right ? " right" : ""));
        } else if (ev.kind == EventKind::AlertKey) {
            log->push_back(std::string("key ") + ev.character());
        } else if (ev.kind == EventKind::Accepted && ev.field == Close) {
            win.close();
            win.list(List).setRows({{"late"}});
            log->push_back("closed: rows " + std::to_string(win.list(List).rowCount()));
        }
    }
}

TEST(ListProcedureTest, AProcedureDrivesAQtListThroughItsWindow) {
    QtWindowSystem system;
    Runtime runtime(system);
    system.drive(runtime.scheduler());
    Log log;
    runtime.start([&log](ThreadContext& ctx) { return Browse(ctx, &log); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.empty(); }, 2000));
    QtWindow& win = *system.find("TEST$WINDOW");
    ListControl& list = win.list(List);
    EXPECT_EQ(log, Log{"kept 80L(2)|M~Service~@s30@"});
    EXPECT_GE(list.visibleRows(), 3);
    EXPECT_EQ(list.rowCount(), list.visibleRows());
    EXPECT_EQ(list.view().topLevelItem(1)->text(0), "Service 2");
    EXPECT_EQ(list.selectedLine(), 2);
    EXPECT_TRUE(list.scrollBarShown());
    EXPECT_EQ(list.thumb(), 0);  // clamped
    EXPECT_THROW(win.list(Close), std::invalid_argument);

    // The procedure reads the list and the key code when it runs: each input waits for it.
    log.clear();
    auto handled = [&log](std::size_t count) {
        return QTest::qWaitFor([&] { return log.size() == count; }, 2000);
    };
    QTest::keyClick(&list.view(), Qt::Key_Down);
    ASSERT_TRUE(handled(1));
    QTest::keyClick(&list.view(), 'S');
    ASSERT_TRUE(handled(2));
    QTest::mouseClick(list.view().viewport(), Qt::RightButton, {},
                      list.view().visualItemRect(list.view().topLevelItem(0)).center());
    ASSERT_TRUE(handled(3));
    QTest::mouseClick(win.widget(Close), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runtime.threadCount() == 0; }, 2000));
    EXPECT_EQ(log, (Log{"line 3", "key S", "line 1 right", "closed: rows 0"}));
}

}  // namespace
}  // namespace rt::qt::test
