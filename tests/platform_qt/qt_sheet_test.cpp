// Sheets on real widgets: a tab chosen with the mouse, and a control on a tab behind the
// others that the procedure selects. The headless window's tests expect the same events.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "qt_test_support.h"
#include "runtime/key_codes.h"

namespace rt::qt::test {
namespace {

constexpr int Rows = 1;
constexpr int Sheet = 2;
constexpr int ServiceLocator = 3;
constexpr int UrlLocator = 4;

// A browse whose sheet chooses the order: its list lies outside the sheet, each tab holds an
// entry.
WindowDescription browseWindow() {
    ControlDescription list = at(control(ControlKind::List, Rows), 4, 4, 190, 40);
    list.format = "80L(2)|M~Service~@s30@";
    return window({list, boundTo(at(control(ControlKind::Sheet, Sheet), 4, 48, 190, 48)),
                   in(control(ControlKind::Tab, 0, "&Service"), 1),
                   in(at(boundTo(control(ControlKind::Entry, ServiceLocator)), 10, 70, 60, 12), 2),
                   in(control(ControlKind::Tab, 0, "&URL"), 1),
                   in(at(boundTo(control(ControlKind::Entry, UrlLocator)), 10, 70, 60, 12), 4)});
}

class QtSheetTest : public ::testing::Test {
protected:
    QtSheetTest()
        : m_window(m_system, m_scheduler, browseWindow(),
                   {bind(m_tab), bind(m_service), bind(m_url)}) {
        QWidget* top = m_window.peer().topWidget();
        top->activateWindow();
        m_active = QTest::qWaitForWindowActive(top);
    }

    QTabWidget& sheet() { return *qobject_cast<QTabWidget*>(m_window.peer().widget(Sheet)); }
    void clickTab(int tab) {
        QTabBar* bar = sheet().tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab - 1).center());
    }

    Scheduler m_scheduler;
    QtWindowSystem m_system;
    std::int32_t m_tab = 1;
    std::string m_service, m_url;
    OpenWindow m_window;
    bool m_active = false;
};

TEST_F(QtSheetTest, ATabChosenWithTheMouseIsReportedOnTheSheet) {
    ASSERT_TRUE(m_active);
    m_window.peer().select(Rows);
    m_window.take();

    clickTab(2);
    EXPECT_EQ(m_window.take(), (std::vector<Event>{{EventKind::TabChanging, Sheet},
                                                   {EventKind::NewSelection, Sheet}}));
    EXPECT_EQ(m_tab, 2);
    EXPECT_EQ(m_window.peer().contents(Sheet), "2");
    EXPECT_EQ(m_system.keyCode(), key::MouseLeft);
    EXPECT_TRUE(m_window.peer().widget(UrlLocator)->isVisible());
    EXPECT_FALSE(m_window.peer().widget(ServiceLocator)->isVisible());

    clickTab(2);  // already in front
    EXPECT_TRUE(m_window.take().empty());

    // A left click that alerts on the sheet leaves the tab where it was.
    m_window.peer().addAlertKey(Sheet, key::MouseLeft);
    clickTab(1);
    EXPECT_EQ(m_window.take(), (std::vector<Event>{{EventKind::AlertKey, Sheet, key::MouseLeft}}));
    EXPECT_EQ(sheet().currentIndex(), 1);
    EXPECT_EQ(m_tab, 2);
}

TEST_F(QtSheetTest, SelectingAControlOnATabBehindBringsTheTabForwardAndFocusesIt) {
    ASSERT_TRUE(m_active);
    m_window.peer().select(ServiceLocator);
    ASSERT_EQ(QApplication::focusWidget(), m_window.peer().widget(ServiceLocator));
    m_window.take();

    m_window.peer().select(UrlLocator);
    QWidget* url = m_window.peer().widget(UrlLocator);
    EXPECT_EQ(sheet().currentIndex(), 1);
    EXPECT_TRUE(url->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), url);
    EXPECT_EQ(m_window.peer().focus(), UrlLocator);
    // The procedure moved the tab: only the focus is reported.
    EXPECT_EQ(m_window.take(), (std::vector<Event>{{EventKind::Selected, UrlLocator}}));
    EXPECT_EQ(m_tab, 2);
}

}  // namespace
}  // namespace rt::qt::test
