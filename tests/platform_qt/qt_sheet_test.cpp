// Sheets on real widgets: a control on a tab behind the others that the procedure selects comes
// forward with its tab and gets the keyboard focus; the tab's other controls show with it. The
// events and values of sheets are the contract's (window_system_contract.h).
#include <gtest/gtest.h>

#include <QTabWidget>
#include <QTest>

#include "qt_test_support.h"

namespace rt::qt::test {
namespace {

using namespace rt::test::sheet_window;

TEST(QtSheetTest, AControlSelectedOnATabBehindShowsAndTakesTheKeyboardFocus) {
    Scheduler scheduler;
    QtWindowSystem system;
    std::int32_t tab = 1;
    std::string service, url;
    OpenWindow win(system, scheduler, described(), {bind(tab), bind(service), bind(url)});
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
