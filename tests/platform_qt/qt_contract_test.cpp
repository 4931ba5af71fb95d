// The window systems' common contract on real widgets: the user's input arrives as Qt's mouse and
// key events on the controls' widgets, and time passes on the clock.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/qt/image_control.h"
#include "platform/qt/key_translation.h"
#include "platform/qt/qt_text.h"
#include "qt_test_support.h"
#include "runtime/key_codes.h"
#include "runtime/message_box.h"
#include "tests/runtime/window_system_contract.h"

namespace rt::contract {
namespace {

using qt::QtWindow;
using qt::QtWindowSystem;

// Where a mouse click lands: a widget and a point in it.
struct Spot {
    QWidget* widget;
    QPoint point;
};

class QtDriver : public WindowSystemDriver {
public:
    WindowSystem& system() override { return m_system; }
    WindowPeer* find(std::string_view label) override { return m_system.find(label); }
    void drive(Scheduler& scheduler) override { m_system.drive(scheduler); }
    // Input queues a run of the procedures, whose message boxes go away later still: a few
    // rounds of the event loop, deferred deletions included, let all of it happen.
    void settle() override {
        for (int round = 0; round < 3; ++round) {
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    void wait(int hundredths) override { QTest::qWait(hundredths * 10); }
    void show(WindowPeer& window) override {
        QWidget* top = as(window).topWidget();
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top)) << "the window takes no focus";
    }
    bool takesInput(WindowPeer& window) override {
        return !as(window).gone() && as(window).client()->isEnabled();
    }

    // Focuses the control, selects its text, types over it and moves the focus away.
    void type(WindowPeer& window, int field, const std::string& text) override {
        QWidget* widget = as(window).widget(field);
        widget->setFocus();
        if (auto* line = qobject_cast<QLineEdit*>(widget)) line->selectAll();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(widget)) spin->selectAll();
        if (auto* lines = qobject_cast<QPlainTextEdit*>(widget)) lines->selectAll();
        qt::test::type(widget, qt::fromWindows1252(text));
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
    }
    void pressKey(WindowPeer& window, int field, int key) override {
        QWidget* target = keyTarget(as(window), field);
        if (key > 0 && key < 0x100) {
            typeCharacter(target, static_cast<char>(key));
            return;
        }
        const QKeySequence sequence = qt::keySequenceOf(key);
        ASSERT_FALSE(sequence.isEmpty()) << "no key has the code " << key;
        QTest::keyClick(target, sequence[0].key(), sequence[0].keyboardModifiers());
    }
    void clickMouse(WindowPeer& window, int field, int button, int item) override {
        const Spot spot = spotOf(as(window), field, item);
        switch (button) {
            case key::MouseLeft:
                QTest::mouseClick(spot.widget, Qt::LeftButton, {}, spot.point);
                break;
            case key::MouseRight:
                QTest::mouseClick(spot.widget, Qt::RightButton, {}, spot.point);
                break;
            case key::MouseLeftDouble:
                qt::test::doubleClick(spot.widget, spot.point);
                break;
            default:
                ADD_FAILURE() << "no mouse button has the code " << button;
        }
    }
    void closeBox(WindowPeer& window) override { as(window).topWidget()->close(); }
    // The window's frame grows or shrinks by as many pixels as its client area must.
    void resize(WindowPeer& window, int width, int height) override {
        QtWindow& qtWindow = as(window);
        const Rect now = qtWindow.geometry(0);
        const qt::DialogUnits& units = qtWindow.units();
        QWidget* top = qtWindow.topWidget();
        top->resize(top->size() + QSize(units.toPixelsX(width) - units.toPixelsX(now.width),
                                        units.toPixelsY(height) - units.toPixelsY(now.height)));
    }
    void answerMessage(int button) override {
        QMessageBox* box = shownMessageBox();
        ASSERT_NE(box, nullptr) << "no message box is open";
        QAbstractButton* pressed = box->button(standardButtonOf(button));
        ASSERT_NE(pressed, nullptr) << "the box has no button " << button;
        QTest::mouseClick(pressed, Qt::LeftButton);
    }

private:
    static QtWindow& as(WindowPeer& window) { return static_cast<QtWindow&>(window); }

    // The widget that takes a control's keys: a list's rows, or the window for field 0.
    static QWidget* keyTarget(QtWindow& window, int field) {
        if (field == 0) return window.client();
        if (auto* list = dynamic_cast<qt::ListControl*>(window.widget(field))) return &list->view();
        return window.widget(field);
    }

    // A typed character, with the key of a letter or digit as a keyboard sends it.
    static void typeCharacter(QWidget* target, char character) {
        const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(character)));
        int qtKey = 0;
        if (upper >= 'A' && upper <= 'Z') qtKey = Qt::Key_A + (upper - 'A');
        if (upper >= '0' && upper <= '9') qtKey = Qt::Key_0 + (upper - '0');
        if (character == ' ') qtKey = Qt::Key_Space;
        const QString text = qt::fromWindows1252(std::string(1, character));
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, qtKey, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    // A list's row or the space below its rows, a sheet's tab, the picture of an image, or
    // the middle of any other control.
    static Spot spotOf(QtWindow& window, int field, int item) {
        QWidget* widget = window.widget(field);
        if (auto* list = dynamic_cast<qt::ListControl*>(widget)) {
            QTreeWidget& view = list->view();
            QWidget* rows = view.viewport();
            if (item == 0) return {rows, QPoint(10, rows->height() - 2)};
            return {rows, view.visualItemRect(view.topLevelItem(item - 1)).center()};
        }
        if (auto* sheet = qobject_cast<QTabWidget*>(widget)) {
            QTabBar* bar = sheet->tabBar();
            return {bar, bar->tabRect(item - 1).center()};
        }
        if (auto* image = qobject_cast<qt::ImageControl*>(widget))
            return {image->widget(), QPoint(5, 5)};
        return {widget, widget->rect().center()};
    }

    static QMessageBox* shownMessageBox() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) return box;
        return nullptr;
    }

    static QMessageBox::StandardButton standardButtonOf(int button) {
        constexpr std::array<std::pair<int, QMessageBox::StandardButton>, 5> kButtons{{
            {button::Ok, QMessageBox::Ok},
            {button::Yes, QMessageBox::Yes},
            {button::No, QMessageBox::No},
            {button::Retry, QMessageBox::Retry},
            {button::Cancel, QMessageBox::Cancel},
        }};
        for (auto [value, standard] : kButtons)
            if (value == button) return standard;
        return QMessageBox::NoButton;
    }

    QtWindowSystem m_system;
};

// Controls show values through their pictures; sizes go to whole pixels and back.
const Backend kQt{"Qt", {.showsThroughPictures = true, .unitSlack = 1}, [] {
                      return std::make_unique<QtDriver>();
                  }};

INSTANTIATE_TEST_SUITE_P(Qt, WindowSystemContract, testing::Values(&kQt), backendName);

}  // namespace
}  // namespace rt::contract
