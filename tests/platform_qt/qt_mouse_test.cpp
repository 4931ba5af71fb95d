// The mouse and alert keys on real widgets: the description's alert keys, left, right and
// double clicks on a list and on buttons, and the right click that a list always reports.
#include <gtest/gtest.h>

#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "qt_test_support.h"
#include "runtime/key_codes.h"

namespace rt::qt::test {
namespace {

constexpr int Rows = 1;
constexpr int Change = 2;
constexpr int Close = 3;

// A browse: the list alerts on a double click and Insert, the Change button on a left click,
// the whole window on PageDown.
WindowDescription browseWindow() {
    ControlDescription list = boundTo(at(control(ControlKind::List, Rows), 4, 4, 150, 60));
    list.format = "80L(2)|M~Service~@s30@";
    list.alertKeys = {key::MouseLeftDouble, key::Insert};
    ControlDescription change = at(control(ControlKind::Button, Change, "&Change"), 4, 70, 40, 14);
    change.alertKeys = {key::MouseLeft};
    WindowDescription described =
        window({list, change, at(control(ControlKind::Button, Close, "Close"), 50, 70, 40, 14)});
    described.alertKeys = {key::PageDown};
    return described;
}

class QtMouseTest : public ::testing::Test {
protected:
    QtMouseTest() : m_window(m_system, m_scheduler, browseWindow(), {bind(m_choice)}) {
        list().setRows({{"Bank"}, {"Mail"}, {"Shop"}});
        list().setSelectedLine(1);
        QWidget* top = m_window.peer().topWidget();
        top->activateWindow();
        m_active = QTest::qWaitForWindowActive(top);
        m_window.take();
    }

    ListControl& list() { return m_window.peer().list(Rows); }
    QWidget* rows() { return list().view().viewport(); }
    QPoint rowPoint(int line) {
        return list().view().visualItemRect(list().view().topLevelItem(line - 1)).center();
    }

    Scheduler m_scheduler;
    QtWindowSystem m_system;
    std::int32_t m_choice = 0;
    OpenWindow m_window;
    bool m_active = false;
};

TEST_F(QtMouseTest, ClicksSetTheKeyCodeAndAlertKeysReplaceTheirAction) {
    ASSERT_TRUE(m_active);
    QWidget* change = m_window.peer().widget(Change);
    QWidget* close = m_window.peer().widget(Close);
    struct Case {
        const char* what;
        QWidget* focused;  // the control that has the focus before the click
        std::function<void()> click;
        std::vector<Event> expected;
        int keyCode;
        int line;  // highlighted after the click
    };
    const Case cases[] = {
        {"left click on another row",
         rows(),
         [&] { QTest::mouseClick(rows(), Qt::LeftButton, {}, rowPoint(2)); },
         {{EventKind::NewSelection, Rows}},
         key::MouseLeft,
         2},
        {"left click on the highlighted row",
         rows(),
         [&] { QTest::mouseClick(rows(), Qt::LeftButton, {}, rowPoint(2)); },
         {},
         key::MouseLeft,
         2},
        {"double click on a row",
         rows(),
         [&] { doubleClick(rows(), rowPoint(3)); },
         {{EventKind::NewSelection, Rows}, {EventKind::AlertKey, Rows, key::MouseLeftDouble}},
         key::MouseLeftDouble,
         3},
        {"right click on a row",
         rows(),
         [&] { QTest::mouseClick(rows(), Qt::RightButton, {}, rowPoint(1)); },
         {{EventKind::NewSelection, Rows}},
         key::MouseRight,
         1},
        {"left click on a button that alerts",
         change,
         [&] { QTest::mouseClick(change, Qt::LeftButton); },
         {{EventKind::AlertKey, Change, key::MouseLeft}},
         key::MouseLeft,
         1},
        {"left click on a button",
         close,
         [&] { QTest::mouseClick(close, Qt::LeftButton); },
         {{EventKind::Accepted, Close}},
         key::MouseLeft,
         1},
        {"right click on a button",
         close,
         [&] { QTest::mouseClick(close, Qt::RightButton); },
         {},
         key::MouseRight,
         1},
        {"double click on a button",
         close,
         [&] { doubleClick(close); },
         {{EventKind::Accepted, Close}, {EventKind::Accepted, Close}},
         key::MouseLeftDouble,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.focused->setFocus();
        m_window.take();
        c.click();
        EXPECT_EQ(m_window.take(), c.expected);
        EXPECT_EQ(m_system.keyCode(), c.keyCode);
        EXPECT_EQ(list().selectedLine(), c.line);
        EXPECT_EQ(m_choice, c.line);
    }
}

// The row popup of a browse follows every right click, wherever it lands on the list.
TEST_F(QtMouseTest, ARightClickOnTheListIsReportedEvenWhenNothingMoves) {
    ASSERT_TRUE(m_active);
    m_window.peer().widget(Close)->setFocus();
    m_window.take();
    QTest::mouseClick(rows(), Qt::RightButton, {}, rowPoint(1));  // already highlighted
    EXPECT_EQ(m_window.take(),
              (std::vector<Event>{{EventKind::Selected, Rows}, {EventKind::NewSelection, Rows}}));
    EXPECT_EQ(m_system.keyCode(), key::MouseRight);

    const QPoint belowTheRows(10, rows()->height() - 2);
    ASSERT_EQ(list().view().itemAt(belowTheRows), nullptr);
    list().setRows({});
    m_system.setKeyCode(key::None);
    QTest::mouseClick(rows(), Qt::RightButton, {}, belowTheRows);
    EXPECT_EQ(m_window.take(), (std::vector<Event>{{EventKind::NewSelection, Rows}}));
    EXPECT_EQ(m_system.keyCode(), key::MouseRight);
    EXPECT_EQ(list().selectedLine(), 0);
    EXPECT_EQ(m_choice, 0);
}

TEST_F(QtMouseTest, TheDescriptionsAlertKeysAlertFromTheStart) {
    QWidget* view = &list().view();
    QWidget* button = m_window.peer().widget(Change);
    struct Case {
        QWidget* widget;
        int field;
        Qt::Key key;
        int code;
        bool alerts;
    };
    const Case cases[] = {
        {view, Rows, Qt::Key_Insert, key::Insert, true},
        {button, Change, Qt::Key_Insert, key::Insert, false},
        {button, Change, Qt::Key_PageDown, key::PageDown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QTest::keyClick(c.widget, c.key);
        std::vector<Event> expected;
        if (c.alerts) expected.push_back({EventKind::AlertKey, c.field, c.code});
        EXPECT_EQ(m_window.take(EventKind::AlertKey), expected);
        EXPECT_EQ(m_system.keyCode(), c.code);
    }
}

}  // namespace
}  // namespace rt::qt::test
