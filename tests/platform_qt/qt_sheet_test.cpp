// Sheets on real widgets: a control on a tab behind the others that the procedure selects comes
// forward with its tab and gets the keyboard focus; the tab's other controls show with it. The
// events and values of sheets are the contract's (window_system_contract.h).
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "qt_test_support.h"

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

TEST(QtSheetTest, AControlSelectedOnATabBehindShowsAndTakesTheKeyboardFocus) {
    Scheduler scheduler;
    QtWindowSystem system;
    std::int32_t tab = 1;
    std::string service, url;
    OpenWindow win(system, scheduler, browseWindow(), {bind(tab), bind(service), bind(url)});
    QWidget* top = win.peer().topWidget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    win.peer().select(ServiceLocator);
    ASSERT_EQ(QApplication::focusWidget(), win.peer().widget(ServiceLocator));

    win.peer().select(UrlLocator);
    auto* sheet = qobject_cast<QTabWidget*>(win.peer().widget(Sheet));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->currentIndex(), 1);
    EXPECT_TRUE(win.peer().widget(UrlLocator)->isVisible());
    EXPECT_FALSE(win.peer().widget(ServiceLocator)->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), win.peer().widget(UrlLocator));
}

}  // namespace
}  // namespace rt::qt::test
