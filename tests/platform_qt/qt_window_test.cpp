// A window description as real widgets: dialog-unit geometry, Enter and the default button,
// prompt hot keys, refused typing, read-only controls and the widgets of tabs. What every window
// system does (variables, focus, the close box, modality, timers) is the contract's
// (window_system_contract.h).
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <algorithm>

#include "platform/qt/edit_actions.h"
#include "platform/qt/qt_text.h"
#include "qt_test_support.h"
#include "runtime/binding.h"
#include "runtime/key_codes.h"
#include "ui/update_passwords_window.h"

namespace rt::qt::test {
namespace {

class QtWindowTest : public ::testing::Test {
protected:
    Scheduler m_scheduler;
    QtWindowSystem m_system;
};

constexpr int Prompt = 1;
constexpr int Entry = 2;
constexpr int Ok = 3;
constexpr int Cancel = 4;

WindowDescription form() {
    ControlDescription ok = at(control(ControlKind::Button, Ok, "&OK"), 100, 60, 40, 14);
    ok.isDefault = true;
    return window({at(control(ControlKind::Prompt, Prompt, "&Service:"), 8, 10, kSized, kSized),
                   at(boundTo(control(ControlKind::Entry, Entry), "@s30"), 60, 10, 120, 12), ok,
                   at(control(ControlKind::Button, Cancel, "Cancel"), 140, 60, kSized, kSized)});
}

TEST_F(QtWindowTest, ControlsLieAtTheirDialogUnitRectanglesInTheWindowFont) {
    std::string service = "mail";
    OpenWindow win(m_system, m_scheduler, form(), {bind(service)});
    QWidget* entry = win.peer().widget(Entry);
    const QFontMetrics metrics(win.peer().client()->font());
    auto px = [&](int units, int measure, int parts) {
        return static_cast<int>(std::lround(units * measure / static_cast<double>(parts)));
    };
    const int cw = metrics.averageCharWidth();
    const int ch = metrics.height();
    EXPECT_EQ(entry->geometry(),
              QRect(px(60, cw, 4), px(10, ch, 8), px(120, cw, 4), px(12, ch, 8)));
    EXPECT_EQ(win.peer().client()->size(), QSize(px(200, cw, 4), px(100, ch, 8)));
    EXPECT_EQ((win.peer().geometry(Entry)), (Rect{60, 10, 120, 12}));

    // Sized controls take the size of their text.
    auto* prompt = qobject_cast<QLabel*>(win.peer().widget(Prompt));
    EXPECT_EQ(prompt->width(), prompt->sizeHint().width());
    QWidget* cancel = win.peer().widget(Cancel);
    EXPECT_EQ(cancel->size(), cancel->sizeHint());
    EXPECT_EQ(qobject_cast<QLineEdit*>(entry)->text(), "mail");
}

// The described font may be missing and the one used run wider: a text that would be cut at
// the window's edge widens the window instead.
TEST_F(QtWindowTest, AWindowGrowsToShowATextWiderThanItsDescribedWidth) {
    const std::string text(120, 'W');
    OpenWindow win(m_system, m_scheduler,
                   window({at(control(ControlKind::String, 1, text), 10, 10, kSized, kSized)}));
    QWidget* shown = win.peer().widget(1);
    EXPECT_GE(win.peer().client()->width(), shown->geometry().right() + 1);
}

TEST_F(QtWindowTest, AnEntryWithoutWidthIsSizedToItsPicture) {
    const ControlDescription narrow =
        at(boundTo(control(ControlKind::Entry, 1), "@s5"), 0, 0, kSized, kSized);
    const ControlDescription wide =
        at(boundTo(control(ControlKind::Entry, 2), "@s40"), 0, 20, kSized, kSized);
    std::string a, b;
    OpenWindow win(m_system, m_scheduler, window({narrow, wide}), {bind(a), bind(b)});
    const int cw = QFontMetrics(win.peer().client()->font()).averageCharWidth();
    EXPECT_EQ(win.peer().widget(2)->width() - win.peer().widget(1)->width(), 35 * cw);
}

TEST_F(QtWindowTest, EnterAcceptsTheTypedEntryThenPressesTheDefaultButton) {
    std::string service;
    OpenWindow win(m_system, m_scheduler, form(), {bind(service)});
    win.take();
    QWidget* entry = win.peer().widget(Entry);
    QTest::keyClicks(entry, "Bank");
    QTest::keyClick(entry, Qt::Key_Return);
    const std::vector<Event> accepted = win.take(EventKind::Accepted);
    EXPECT_EQ(accepted,
              (std::vector<Event>{{EventKind::Accepted, Entry}, {EventKind::Accepted, Ok}}));
    EXPECT_EQ(service, "Bank");
    EXPECT_EQ(m_system.keyCode(), key::Enter);
}

// A read-only entry or text shows its value and takes no typing, no Backspace and no cut;
// Enter there presses the default button. In a text the user can type into, Enter is a line.
TEST_F(QtWindowTest, ReadOnlyControlsTakeNoTypingAndEnterThereIsTheDefaultButton) {
    struct Case {
        const char* name;
        ControlKind kind;
        bool readOnly;
        bool enterPressesOk;
    };
    const Case cases[] = {
        {"read-only entry", ControlKind::Entry, true, true},
        {"read-only text", ControlKind::Text, true, true},
        {"text", ControlKind::Text, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ControlDescription field = at(boundTo(control(c.kind, Entry), "@s30"), 60, 10, 120, 30);
        field.readOnly = c.readOnly;
        WindowDescription described = form();
        described.controls[1] = field;
        std::string value = "s3cret";
        OpenWindow win(m_system, m_scheduler, described, {bind(value)});
        QWidget* widget = win.peer().widget(Entry);
        widget->setFocus();
        win.take();
        if (c.readOnly) {
            QTest::keyClicks(widget, "typed");
            QTest::keyClick(widget, Qt::Key_Backspace);
            QTest::keyClick(widget, Qt::Key_A, Qt::ControlModifier);
            editFocusedControl(StandardAction::Cut);
            editFocusedControl(StandardAction::Paste);
            EXPECT_EQ(win.peer().contents(Entry), "s3cret");
        }
        QTest::keyClick(widget, Qt::Key_Return);
        const std::vector<Event> accepted = win.take(EventKind::Accepted);
        const bool okPressed = std::find(accepted.begin(), accepted.end(),
                                         Event{EventKind::Accepted, Ok}) != accepted.end();
        EXPECT_EQ(okPressed, c.enterPressesOk);
        EXPECT_EQ(win.peer().contents(Entry) == "s3cret", c.readOnly) << "Enter adds a line";
    }
}

TEST_F(QtWindowTest, APromptsHotKeyFocusesTheControlAfterIt) {
    std::string service;
    OpenWindow win(m_system, m_scheduler, form(), {bind(service)});
    QWidget* top = win.peer().topWidget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    win.peer().widget(Ok)->setFocus();
    win.take();

    QTest::keyClick(top, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), win.peer().widget(Entry));
    EXPECT_EQ(win.take(EventKind::Selected), (std::vector<Event>{{EventKind::Selected, Entry}}));
}

// The password form's paste and copy buttons are left out of the Tab order: Tab goes from
// field to field, and a click still presses them.
TEST_F(QtWindowTest, TabPassesTheControlsLeftOutOfItsOrder) {
    namespace pw = ui::update_passwords;
    std::string fields[8];
    std::vector<Binding> bindings;
    for (std::string& field : fields)
        bindings.push_back(bind(field));
    OpenWindow win(m_system, m_scheduler, ui::updatePasswordsWindow(), std::move(bindings));
    QWidget* top = win.peer().topWidget();
    top->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    win.peer().select(pw::Service);
    for (const int next : {pw::Url, pw::Name, pw::Password}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(win.peer().focus(), next);
    }
    win.take();
    QTest::mouseClick(win.peer().widget(pw::PasteName), Qt::LeftButton);
    EXPECT_EQ(win.take(EventKind::Accepted),
              (std::vector<Event>{{EventKind::Accepted, pw::PasteName}}));
}

// A refused character is answered with a beep alone: the control keeps its text, its caret
// and its undo history, and no event asks the procedure to show the variable again.
TEST_F(QtWindowTest, TypingThatTheControlCannotHoldIsRefusedWithABeepAndLeavesTheText) {
    struct Case {
        ControlKind kind;
        const char* picture;
        int size;
        const char* typed;  // UTF-8
        bool full;          // "caf\xe9!" is all the control holds
    };
    const Case cases[] = {
        {ControlKind::Entry, "@s30", 0, "\u4e2d", false},  // no Windows-1252 byte
        {ControlKind::Entry, "@s30", 0, "\u0100", false},  // just above Latin-1
        {ControlKind::Entry, "@s5", 0, "x", true},         // one more than the picture holds
        {ControlKind::Text, "", 0, "\u4e2d", false},
        {ControlKind::Text, "", 0, "\U0001F600", false},  // beyond the first 65536 characters
        {ControlKind::Text, "", 5, "x", true},            // one more than the variable holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " into a " +
                     (c.kind == ControlKind::Entry ? "entry" : "text"));
        ControlDescription described = at(boundTo(control(c.kind, 1), c.picture), 0, 0, 100, 40);
        described.size = c.size;
        std::string value = "caf";
        OpenWindow win(m_system, m_scheduler, window({described}), {bind(value)});
        QWidget* widget = win.peer().widget(1);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_End);
        type(widget, QString::fromUtf8("\u00e9!"));  // Windows-1252 e acute
        win.take();
        const int beeps = m_system.beeps();
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(c.typed));
        QApplication::sendEvent(widget, &press);
        EXPECT_TRUE(win.take().empty());
        EXPECT_EQ(m_system.beeps() - beeps, 1);
        EXPECT_EQ(win.peer().contents(1), "caf\xe9!");
        type(widget, "?");
        EXPECT_EQ(win.peer().contents(1), c.full ? "caf\xe9!" : "caf\xe9!?");
        // Undoing takes back what was typed, never more: the text shown at first is kept.
        for (int undo = 0; undo < 4; ++undo)
            QTest::keyClick(widget, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(win.peer().contents(1), "caf");
    }
}

TEST_F(QtWindowTest, TypedWindows1252TextReachesTheVariableAsBytes) {
    std::string value;
    OpenWindow win(m_system, m_scheduler,
                   window({at(boundTo(control(ControlKind::Entry, 1), "@s10"), 0, 0, 80, 12)}),
                   {bind(value)});
    type(win.peer().widget(1), QString::fromUtf8("\u20ac5 caf\u00e9"));
    QTest::keyClick(win.peer().widget(1), Qt::Key_Return);
    EXPECT_EQ(value,
              "\x80"
              "5 caf\xe9");
}

TEST_F(QtWindowTest, ATabShowsOnlyItsOwnControlsAndChangingTabsIsReported) {
    constexpr int Sheet = 1, First = 2, Second = 3;
    std::int32_t tab = 1;
    std::string a, b;
    WindowDescription described =
        window({boundTo(at(control(ControlKind::Sheet, Sheet), 0, 0, 200, 100)),
                in(control(ControlKind::Tab, 0, "&One"), 0),
                in(at(boundTo(control(ControlKind::Entry, First)), 10, 20, 50, 12), 1),
                in(control(ControlKind::Tab, 0, "&Two"), 0),
                in(at(boundTo(control(ControlKind::Entry, Second)), 10, 20, 50, 12), 3)});
    OpenWindow win(m_system, m_scheduler, described, {bind(tab), bind(a), bind(b)});
    auto* sheet = qobject_cast<QTabWidget*>(win.peer().widget(Sheet));
    ASSERT_EQ(sheet->count(), 2);
    EXPECT_TRUE(win.peer().widget(First)->isVisible());
    EXPECT_FALSE(win.peer().widget(Second)->isVisible());
    win.take();

    sheet->setCurrentIndex(1);
    EXPECT_EQ(win.take(), (std::vector<Event>{{EventKind::TabChanging, Sheet},
                                              {EventKind::NewSelection, Sheet}}));
    EXPECT_EQ(tab, 2);
    EXPECT_FALSE(win.peer().widget(First)->isVisible());
    EXPECT_TRUE(win.peer().widget(Second)->isVisible());
    // A hidden control stays hidden when its tab comes back.
    win.peer().setHidden(Second, true);
    sheet->setCurrentIndex(0);
    sheet->setCurrentIndex(1);
    EXPECT_FALSE(win.peer().widget(Second)->isVisible());
}

// A browse describes its list before the sheet whose tabs choose the order; the list must
// still be seen on top of it.
TEST_F(QtWindowTest, ControlsLyingOnASheetOrGroupDescribedAfterThemStayOnTop) {
    constexpr int List = 1, Sheet = 2, Group = 3, Button = 4;
    WindowDescription described =
        window({at(control(ControlKind::List, List), 8, 20, 100, 50),
                at(control(ControlKind::Sheet, Sheet), 4, 4, 120, 80),
                in(control(ControlKind::Tab, 0, "&One"), 1),
                at(control(ControlKind::Button, Button, "&Go"), 10, 90, 40, 12),
                at(control(ControlKind::Group, Group, "Box"), 4, 86, 120, 20)});
    OpenWindow win(m_system, m_scheduler, described);
    QWidget* client = win.peer().client();
    for (int field : {List, Button}) {
        QWidget* top = client->childAt(win.peer().widget(field)->geometry().center());
        ASSERT_NE(top, nullptr) << field;
        EXPECT_TRUE(top == win.peer().widget(field) || win.peer().widget(field)->isAncestorOf(top))
            << field;
    }
}

}  // namespace
}  // namespace rt::qt::test
