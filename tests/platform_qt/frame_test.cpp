// The application frame: its menu, status bar and document windows; message boxes and popup
// menus answering through their replies.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "platform/qt/frame_window.h"
#include "qt_test_support.h"
#include "runtime/message_box.h"
#include "runtime/popup_menu.h"
#include "runtime/reply.h"

namespace rt::qt::test {
namespace {

constexpr int Passwords = -1;
constexpr int Exit = -8;
constexpr int FilterClipboard = -12;
constexpr int CtrlP = 0x250;

// The message box on the screen, or null.
QMessageBox* shownMessageBox() {
    QMessageBox* shown = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* candidate = qobject_cast<QMessageBox*>(top); candidate && candidate->isVisible())
            shown = candidate;
    return shown;
}

ControlDescription item(int field, std::string text, int parent, std::string message = {}) {
    ControlDescription described =
        in(control(ControlKind::MenuItem, field, std::move(text)), parent);
    described.message = std::move(message);
    return described;
}

ControlDescription separator(int parent) {
    ControlDescription described = in(control(ControlKind::MenuItem, 0), parent);
    described.separator = true;
    return described;
}

WindowDescription frame() {
    ControlDescription passwords = item(Passwords, "&Passwords", 1, "Browse Passwords");
    passwords.hotKey = CtrlP;
    ControlDescription exit = item(Exit, "E&xit", 1, "Exit this application");
    exit.action = StandardAction::Close;
    ControlDescription windows = in(control(ControlKind::Menu, 0, "&Window"), 0);
    windows.action = StandardAction::WindowList;
    WindowDescription described =
        window({control(ControlKind::MenuBar, 0), in(control(ControlKind::Menu, 0, "&File"), 0),
                passwords, separator(1), exit, in(control(ControlKind::Menu, 0, "&Edit"), 0),
                item(FilterClipboard, "Filter Clipboard Contents", 5), windows});
    described.kind = WindowKind::Frame;
    described.label = "MAIN$APPFRAME";
    described.width = 400;
    described.height = 220;
    described.statusBar = {-1, 80, 120, 45};
    return described;
}

class FrameTest : public ::testing::Test {
protected:
    Scheduler m_scheduler;
    QtWindowSystem m_system;
};

TEST_F(FrameTest, TheMenuIsBuiltFromTheDescriptionAndPostsNegativeFields) {
    OpenWindow main(m_system, m_scheduler, frame());
    QtWindow& peer = main.peer();
    ASSERT_TRUE(peer.isFrame());
    const QList<QAction*> menus = peer.frame()->menuBar()->actions();
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_TRUE(menus[2]->isVisible()) << "the Window menu lists the windows and stays shown";
    const QList<QAction*> file = menus[0]->menu()->actions();
    ASSERT_EQ(file.size(), 3);
    EXPECT_TRUE(file[1]->isSeparator());
    EXPECT_EQ(file[0]->shortcut(), QKeySequence("Ctrl+P"));

    main.take();
    peer.action(Passwords)->trigger();
    peer.action(FilterClipboard)->trigger();
    peer.action(Exit)->trigger();  // the standard close action asks the procedure
    EXPECT_EQ(main.take(), (std::vector<Event>{{EventKind::Accepted, Passwords},
                                               {EventKind::Accepted, FilterClipboard},
                                               {EventKind::CloseWindow}}));

    peer.action(Passwords)->hover();
    EXPECT_EQ(peer.statusText(1), "Browse Passwords");
}

TEST_F(FrameTest, TheStatusBarSectionsHaveTheirDialogUnitWidths) {
    OpenWindow main(m_system, m_scheduler, frame());
    const DialogUnits& units = main.peer().units();
    // Section 1 takes the rest; the others are fixed.
    EXPECT_EQ(main.peer().frame()->statusBar()->findChildren<QLabel*>().size(), 4);
    main.peer().showStatusMessage("x");
    EXPECT_EQ(main.peer().statusText(1), "x");
    QList<QLabel*> sections = main.peer().frame()->statusBar()->findChildren<QLabel*>();
    EXPECT_EQ(sections[1]->width(), units.toPixelsX(80));
    EXPECT_EQ(sections[3]->width(), units.toPixelsX(45));
}

TEST_F(FrameTest, DocumentWindowsOpenInsideTheFrameAndEndWithIt) {
    auto main = std::make_unique<OpenWindow>(m_system, m_scheduler, frame());
    WindowDescription list = window({control(ControlKind::Button, 1, "OK")});
    list.documentWindow = true;
    WindowDescription dialog = window({control(ControlKind::Button, 1, "OK")});
    OpenWindow document(m_system, m_scheduler, list);
    list.title = "Second";
    OpenWindow second(m_system, m_scheduler, list);
    OpenWindow above(m_system, m_scheduler, dialog);

    QMdiArea& area = main->peer().frame()->area();
    auto* sub = qobject_cast<QMdiSubWindow*>(document.peer().topWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(area.subWindowList().size(), 2);
    EXPECT_TRUE(above.peer().topWidget()->isWindow());
    EXPECT_EQ(above.peer().topWidget()->parentWidget(), main->peer().topWidget());

    // Activating a document window is its procedure's gain-focus.
    document.take();
    area.setActiveSubWindow(sub);
    EXPECT_EQ(document.take(EventKind::GainFocus).size(), 1u);

    // The Window menu lists the open document windows.
    QMenu* windows = main->peer().frame()->menuBar()->actions()[2]->menu();
    emit windows->aboutToShow();
    QStringList listed;
    for (QAction* entry : windows->actions())
        if (!entry->isSeparator()) listed << entry->text();
    EXPECT_EQ(listed, (QStringList{"&1 Test", "&2 Second"}));

    // Closing the frame destroys its document windows: their procedures' waits end.
    main.reset();
    EXPECT_TRUE(document.events().gone());
    EXPECT_TRUE(second.events().gone());
    EXPECT_EQ(document.peer().contents(1), "");
}

// Once the box that blocked a document window is answered, that window is the active one
// again, whichever the frame's area activated meanwhile.
TEST_F(FrameTest, AWindowComesForwardWhenItsBoxIsAnswered) {
    OpenWindow main(m_system, m_scheduler, frame());
    WindowDescription document = window({control(ControlKind::Button, 1, "OK")});
    document.documentWindow = true;
    OpenWindow asking(m_system, m_scheduler, document);
    OpenWindow other(m_system, m_scheduler, document);
    QMdiArea& area = main.peer().frame()->area();

    MessageBox box;
    box.text = "Passwords do not match.";
    Reply<int> answer(m_scheduler);
    m_system.showMessage(box, &asking.peer(), answer);
    area.setActiveSubWindow(qobject_cast<QMdiSubWindow*>(other.peer().topWidget()));
    QMessageBox* shown = shownMessageBox();
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(answer.isSet());
    ASSERT_TRUE(QTest::qWaitFor([&] { return asking.peer().client()->isEnabled(); }, 1000));
    EXPECT_EQ(area.currentSubWindow(), asking.peer().topWidget());
}

TEST_F(FrameTest, AMessageBoxAnswersTheValueOfItsButton) {
    MessageBox box;
    box.text = "Delete this entry?|It cannot be undone.";
    box.caption = "Confirm";
    box.icon = MessageIcon::Question;
    box.buttons = button::Yes | button::No;
    box.defaultButton = button::No;
    Reply<int> answer(m_scheduler);
    m_system.showMessage(box, nullptr, answer);
    QMessageBox* shown = shownMessageBox();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->text(), "Delete this entry?\nIt cannot be undone.");
    EXPECT_EQ(shown->defaultButton(), shown->button(QMessageBox::No));
    EXPECT_FALSE(answer.isSet());
    QTest::mouseClick(shown->button(QMessageBox::No), Qt::LeftButton);
    ASSERT_TRUE(answer.isSet());
    EXPECT_EQ(answer.await_resume(), button::No);
}

// A write routine that waits for the user's answer to its notice still wants the wait cursor;
// the box shows the normal one, and the wait cursor comes back once it is answered.
TEST_F(FrameTest, NoWaitCursorCoversAnOpenMessageBox) {
    m_system.setWaitCursor(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    MessageBox box;
    box.text = "An error was experienced changing this record.";
    box.caption = "Record Update Error";
    Reply<int> answer(m_scheduler);
    m_system.showMessage(box, nullptr, answer);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    QMessageBox* shown = shownMessageBox();
    ASSERT_NE(shown, nullptr);
    QTest::mouseClick(shown->button(QMessageBox::Ok), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::overrideCursor() != nullptr; }, 1000));
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    m_system.setWaitCursor(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(FrameTest, APopupMenuAnswersTheChosenItemOrZero) {
    struct Case {
        int choose;  // 0: dismiss
        int expected;
    };
    for (Case c : {Case{2, 2}, Case{0, 0}}) {
        Reply<int> answer(m_scheduler);
        m_system.showPopup(PopupMenu::parse("&Insert|-|&Change|~&Delete"), answer);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        const QList<QAction*> actions = menu->actions();
        ASSERT_EQ(actions.size(), 4);
        EXPECT_FALSE(actions[3]->isEnabled());
        if (c.choose != 0) actions[2]->trigger();
        menu->hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return answer.isSet(); }, 1000));
        EXPECT_EQ(answer.await_resume(), c.expected);
    }
}

}  // namespace
}  // namespace rt::qt::test
