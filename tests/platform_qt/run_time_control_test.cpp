// Controls made at run time on Qt (the report preview's page cells) as widgets, spins ended by
// Enter, and the preview's window: its tool bar above the client area, its icons, its maximised
// place in the frame. Where run-time controls lie, their alert keys and a spin left with a number
// beyond its range are the contract's (window_system_contract.h).
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <array>

#include "platform/qt/built_in_icons.h"
#include "platform/qt/frame_window.h"
#include "platform/qt/image_control.h"
#include "qt_test_support.h"
#include "runtime/key_codes.h"
#include "ui/report_preview_window.h"

namespace rt::qt::test {
namespace {

constexpr int Entry = 1;
constexpr int Spin = 2;
constexpr int Ok = 3;
constexpr int Box = 104;
constexpr int Image = 204;

ControlDescription cellBox() {
    ControlDescription box = at(control(ControlKind::Box, Box), 1, 1, 50, 64);
    box.background = Rgb{255, 255, 255};
    return box;
}

ControlDescription cellImage() {
    ControlDescription image = at(control(ControlKind::Image, Image), 1, 1, 50, 64);
    image.cursor = Cursor::ZoomIn;
    image.alertKeys = {key::MouseLeft};
    return image;
}

class RunTimeControlTest : public ::testing::Test {
protected:
    RunTimeControlTest()
        : m_window(m_system, m_scheduler,
                   window({at(control(ControlKind::Entry, Entry), 4, 80, 40, 12)})) {}

    QtWindow& peer() { return m_window.peer(); }

    Scheduler m_scheduler;
    QtWindowSystem m_system;
    OpenWindow m_window;
};

// A run-time box shows its colours, an image its cursor; hiding shows and hides the widget, and
// destroying one takes its widget away.
TEST_F(RunTimeControlTest, RunTimeControlsShowTheirColoursCursorAndVisibility) {
    peer().createControl(cellBox());
    peer().createControl(cellImage());
    EXPECT_TRUE(peer().widget(Image)->isVisible());
    EXPECT_EQ(peer().widget(Box)->palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_EQ(peer().widget(Box)->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(peer().widget(Image)->cursor().shape(), Qt::BitmapCursor) << "the magnifier";
    peer().setHidden(Image, true);
    EXPECT_FALSE(peer().widget(Image)->isVisible());
    peer().setHidden(Image, false);
    EXPECT_TRUE(peer().widget(Image)->isVisible());

    peer().destroyControl(Box);
    EXPECT_THROW(peer().widget(Box), std::invalid_argument);
    EXPECT_EQ(peer().client()->findChildren<QFrame*>(QString(), Qt::FindDirectChildrenOnly).size(),
              1)
        << "only the image is left";
}

// An image's scroll bars scroll it; a click on them is no click on the image.
TEST_F(RunTimeControlTest, ARunTimeImagesScrollBarsScrollItAndAreNoClickOnIt) {
    peer().createControl(cellImage());
    m_window.take();
    auto* image = qobject_cast<ImageControl*>(peer().widget(Image));
    ASSERT_NE(image, nullptr);
    image->setScrollBars(false, true);
    image->setShownSize(image->size() * 3);
    QApplication::processEvents();
    ASSERT_TRUE(image->verticalScrollBar()->isVisible());
    QTest::mouseClick(
        image->verticalScrollBar(), Qt::LeftButton, {},
        QPoint(image->verticalScrollBar()->width() / 2, image->verticalScrollBar()->height() - 20));
    EXPECT_TRUE(m_window.take(EventKind::AlertKey).empty());
    EXPECT_GT(image->verticalScrollBar()->value(), 0);
}

// Every icon the descriptions name is built in, also under a folder's name.
TEST(BuiltInIconTest, EveryNamedIconIsDrawn) {
    for (const char* name : {"PRINTER.ICO", "CROSS.ICO", "ZOOMIN.ICO", "VIZUVE.ICO", "ADS.ICO",
                             "FOLDER.ICO", "C:\\ICON\\FOLDER.ICO", "printer.ico"})
        EXPECT_FALSE(builtInIcon(name).pixmap(16, 16).isNull()) << name;
    EXPECT_TRUE(builtInIcon("MISSING.ICO").isNull());
}

// Enter ends the typing into a spin: a number beyond the range is reported and written nowhere,
// and Enter goes no further; one in range is the spin's value and Enter presses the default
// button. The spin reports a first digit in range at once, and takes no more digits than its
// picture holds. (Leaving the spin is the contract's, window_system_contract.h.)
TEST(QtSpinTest, EnterEndsTheTypingIntoASpin) {
    Scheduler scheduler;
    QtWindowSystem system;
    ControlDescription spin = boundTo(at(control(ControlKind::Spin, Spin), 4, 4, 30, 12), "@N2");
    spin.low = 1;
    spin.high = 10;
    std::int32_t value = 3;
    ControlDescription ok = at(control(ControlKind::Button, Ok, "OK"), 50, 20, 40, 12);
    ok.isDefault = true;
    OpenWindow win(system, scheduler,
                   window({spin, at(control(ControlKind::Entry, Entry), 4, 20, 40, 12), ok}),
                   {bind(value)});
    QWidget* top = win.peer().topWidget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    auto* box = qobject_cast<QSpinBox*>(win.peer().widget(Spin));
    ASSERT_NE(box, nullptr);
    struct Case {
        const char* typed;
        const char* shown;  // the text as typed: two digits at most
        std::vector<EventKind> expected;
        std::int32_t value;
    };
    const Case cases[] = {
        {"99", "99", {EventKind::NewSelection, EventKind::Rejected}, 3},
        {"123", "12", {EventKind::NewSelection, EventKind::Rejected}, 3},
        {"8", "8", {EventKind::NewSelection, EventKind::Accepted}, 8},
    };
    for (const Case& c : cases) {
        win.peer().change(Spin, "3");
        value = 3;
        win.peer().select(Spin);
        box->selectAll();
        win.take();
        QTest::keyClicks(box, c.typed);
        EXPECT_EQ(box->text(), c.shown);
        QTest::keyClick(box, Qt::Key_Return);
        std::vector<EventKind> kinds;
        bool pressed = false;
        for (const Event& e : win.take()) {
            if (e.field == Spin && e.kind != EventKind::Selected) kinds.push_back(e.kind);
            pressed = pressed || (e.field == Ok && e.kind == EventKind::Accepted);
        }
        EXPECT_EQ(pressed, c.value != 3) << c.typed << ": the default button";
        EXPECT_EQ(kinds, c.expected) << c.typed;
        EXPECT_EQ(value, c.value) << c.typed;
        // A refused number stays the spin's contents for the procedure until it shows the spin.
        const bool refused = c.expected.back() == EventKind::Rejected;
        EXPECT_EQ(win.peer().contents(Spin), refused ? c.shown : std::to_string(c.value));
        win.peer().display(Spin);
        EXPECT_EQ(win.peer().contents(Spin), std::to_string(c.value)) << c.typed;
        win.peer().select(Entry);
    }
}

// The preview in the frame: maximised it fills the frame's area; its tool bar lies above the area
// where its other controls go, and the window's client area counts both.
TEST(QtPreviewWindowTest, TheToolBarLiesAboveTheClientArea) {
    namespace field = ui::report_preview;
    Scheduler scheduler;
    QtWindowSystem system;
    WindowDescription frame = window({});
    frame.kind = WindowKind::Frame;
    frame.width = 400;
    frame.height = 300;
    OpenWindow main(system, scheduler, frame);
    std::array<std::int32_t, 10> values{};
    std::vector<Binding> bindings;
    for (std::int32_t& value : values)
        bindings.push_back(bind(value));
    OpenWindow preview(system, scheduler, ui::reportPreviewWindow(), bindings);
    QtWindow& peer = preview.peer();

    QMdiArea& area = main.peer().frame()->area();
    EXPECT_TRUE(peer.isMaximised());
    EXPECT_EQ(peer.topWidget()->geometry(), area.viewport()->rect());
    EXPECT_FALSE(peer.topWidget()->windowIcon().isNull());

    auto* print = qobject_cast<QPushButton*>(peer.widget(field::PrintButton));
    ASSERT_NE(print, nullptr);
    EXPECT_TRUE(print->text().isEmpty());
    EXPECT_FALSE(print->icon().isNull());
    EXPECT_EQ(print->toolTip(), "Print this report");
    QWidget* toolBar = print->parentWidget();
    EXPECT_EQ(toolBar->height(), peer.units().toPixelsY(18));
    EXPECT_EQ(peer.client()->y(), toolBar->y() + toolBar->height());

    const Rect client = peer.geometry(0);
    EXPECT_EQ(client.height, peer.units().toUnitsY(peer.client()->height() + toolBar->height()));
    EXPECT_EQ(client.width, peer.units().toUnitsX(peer.client()->width()));
    ControlDescription zoomed =
        at(control(ControlKind::Image, 102), 0, 0, client.width, client.height - 18);
    peer.createControl(zoomed);
    QWidget* image = peer.widget(102);
    EXPECT_EQ(image->parentWidget(), peer.client());
    EXPECT_GE(image->mapTo(peer.topWidget(), QPoint()).y(),
              toolBar->mapTo(peer.topWidget(), QPoint()).y() + toolBar->height());

    // Resizing the frame resizes the maximised window: the procedure hears it.
    preview.take();
    main.peer().topWidget()->resize(main.peer().topWidget()->size() + QSize(40, 30));
    QApplication::processEvents();
    EXPECT_FALSE(preview.take(EventKind::Sized).empty());

    // Restored, the window is no narrower than its minimum.
    peer.setMinimumWidth(315);
    peer.setMaximised(false);
    peer.setGeometry(0, {0, 0, 100, 120});
    QApplication::processEvents();
    EXPECT_GE(peer.geometry(0).width, 314);
}

}  // namespace
}  // namespace rt::qt::test
