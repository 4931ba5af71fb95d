// The mouse and alert keys on real widgets: the description's alert keys.
#include <gtest/gtest.h>

#include <QTest>

#include "qt_test_support.h"
#include "runtime/key_codes.h"

namespace rt::qt::test {
namespace {

constexpr int Rows = 1;
constexpr int Change = 2;

// A list with Insert as its own alert key and PageDown for the whole window.
WindowDescription browseWindow() {
    ControlDescription list = at(control(ControlKind::List, Rows), 4, 4, 150, 60);
    list.format = "80L(2)|M~Service~@s30@";
    list.alertKeys = {key::Insert};
    WindowDescription described =
        window({list, at(control(ControlKind::Button, Change, "&Change"), 4, 70, 40, 14)});
    described.alertKeys = {key::PageDown};
    return described;
}

class QtMouseTest : public ::testing::Test {
protected:
    Scheduler m_scheduler;
    QtWindowSystem m_system;
};

TEST_F(QtMouseTest, TheDescriptionsAlertKeysAlertFromTheStart) {
    OpenWindow win(m_system, m_scheduler, browseWindow());
    QWidget* list = &win.peer().list(Rows).view();
    QWidget* button = win.peer().widget(Change);
    win.take();
    struct Case {
        QWidget* widget;
        int field;
        Qt::Key key;
        int code;
        bool alerts;
    };
    const Case cases[] = {
        {list, Rows, Qt::Key_Insert, key::Insert, true},
        {button, Change, Qt::Key_Insert, key::Insert, false},
        {button, Change, Qt::Key_PageDown, key::PageDown, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        QTest::keyClick(c.widget, c.key);
        std::vector<Event> expected;
        if (c.alerts) expected.push_back({EventKind::AlertKey, c.field, c.code});
        EXPECT_EQ(win.take(EventKind::AlertKey), expected);
        EXPECT_EQ(m_system.keyCode(), c.code);
    }
}

}  // namespace
}  // namespace rt::qt::test
