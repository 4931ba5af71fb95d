// The password form on real widgets: what the user types or pastes is never lost. An entry or a
// memo takes no more than its field holds and no character Windows-1252 lacks, refusing the rest
// with a beep and keeping what it held; a tab changed by its hot key, and OK pressed by its
// hot key, first take the text of the control that had the focus.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <string>

#include "base/data_files.h"
#include "base/file_use.h"
#include "base/text_field.h"
#include "forms/update_passwords.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_window_system.h"
#include "qt_test_support.h"
#include "runtime/program.h"
#include "runtime/runtime.h"
#include "runtime/thread_context.h"
#include "tests/support/temp_dir.h"
#include "text/ascii.h"
#include "ui/update_passwords_window.h"
#include "vtx/driver.h"
#include "vtx/store_registry.h"

namespace rt::qt::test {
namespace {

namespace field = ui::update_passwords;
namespace pw = travoken::passwords;
using app::DataFile;

const travoken::OwnerPasswords kOwners{"passwords owner", "users owner"};

// Calls the form for a new entry of "ann", as the password list does: the user is the Users
// file's current record.
Task<void> InsertPassword(ThreadContext& ctx) {
    app::FileUse use(ctx, {DataFile::Passwords, DataFile::Users});
    co_await use.open();
    vtx::TableHandle& users = app::table(ctx, DataFile::Users);
    app::textField(ctx, DataFile::Users, travoken::users::kName).set("ann");
    app::textField(ctx, DataFile::Users, travoken::users::kPassword).set("Pass Omitted");
    if (users.add() != vtx::kOk) {  // ann is there from an earlier call
        EXPECT_EQ(users.getByKey(travoken::users::kKeyName), vtx::kOk);
    }
    app::clearRecord(ctx, DataFile::Passwords);
    ctx.program().callRequest = CallInsert;
    co_await forms::UpdatePasswords(ctx);
}

// A control of the form: its field, the paste button beside it (0 for none), and how many
// characters its field holds.
struct Field {
    int number;
    int paste;
    int size;
};

const Field kFields[] = {
    {field::Service, field::PasteService, 30},
    {field::Url, field::PasteUrl, 90},
    {field::Name, field::PasteName, 30},
    {field::Password, field::PastePassword, 30},
    {field::ConfirmPassword, 0, 30},
    {field::Notes, field::PasteNotes, 10000},
    {field::MoreNotes, field::PasteMoreNotes, 5000},
};

// "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234" repeated and cut to `count` characters.
std::string filler(std::size_t count) {
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234";
    std::string text;
    while (text.size() < count)
        text += alphabet;
    return text.substr(0, count);
}

class PasswordFormQt : public ::testing::Test {
protected:
    PasswordFormQt() {
        setenv("XDG_CONFIG_HOME", m_config.path().c_str(), 1);
        m_system.drive(m_runtime.scheduler());
        app::installDataFiles(m_runtime, kOwners, m_data.path());
    }
    ~PasswordFormQt() override { unsetenv("XDG_CONFIG_HOME"); }

    // Opens the form for a new entry and makes it the active window.
    QtWindow& openForm() {
        m_runtime.start(InsertPassword);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form() != nullptr; }, 5000));
        QtWindow& win = *form();
        win.topWidget()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(win.topWidget()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return win.focus() == field::Service; }, 5000));
        QApplication::processEvents();  // the refresh on gaining the focus comes before typing
        return win;
    }

    QtWindow* form() const { return m_system.find("UPDATEPASSWORDS$QUICKWINDOW"); }

    // Text as the user sees it in a control, UTF-8.
    std::string shown(int number) {
        QWidget* w = form()->widget(number);
        if (auto* entry = qobject_cast<QLineEdit*>(w)) return entry->text().toStdString();
        return qobject_cast<QPlainTextEdit*>(w)->toPlainText().toStdString();
    }

    // Focuses a control, on whichever tab it lies, as a click into it would.
    void focus(int number) {
        form()->select(number);
        QApplication::processEvents();
    }
    // The user's keys, each handled by the program before the next, as typing is.
    void key(int number, Qt::Key pressed, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(form()->widget(number), pressed, modifiers);
        QApplication::processEvents();
    }
    void typeInto(int number, const QString& text) {
        for (qsizetype at = 0; at < text.size(); ++at) {
            // A character beyond the first 65536 comes as one key of two UTF-16 units.
            const qsizetype units = text[at].isHighSurrogate() ? 2 : 1;
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text.mid(at, units));
            QApplication::sendEvent(form()->widget(number), &press);
            at += units - 1;
            QApplication::processEvents();
        }
    }
    void clear(int number) {
        focus(number);
        key(number, Qt::Key_A, Qt::ControlModifier);
        key(number, Qt::Key_Delete);
    }
    void pasteKeys(int number, const std::string& utf8) {
        QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
        key(number, Qt::Key_V, Qt::ControlModifier);
    }
    void hotKey(Qt::Key pressed) {
        QTest::keyClick(form()->topWidget(), pressed, Qt::AltModifier);
        QApplication::processEvents();
    }

    // Presses OK by its hot key and waits for the form to close.
    bool saved() {
        hotKey(Qt::Key_O);
        return QTest::qWaitFor([&] { return form() == nullptr; }, 5000);
    }

    // The one stored entry, as another program reads it.
    struct Stored {
        std::string service, url, name, password, confirm, notes, moreNotes;
    };
    Stored stored() {
        vtx::StoreRegistry otherProgram;
        const vtx::Declaration& passwords =
            m_runtime.values().find<app::DataFiles>()->declaration(DataFile::Passwords);
        vtx::TableHandle table(passwords, otherProgram, m_data.path());
        EXPECT_EQ(table.open(), vtx::kOk);
        EXPECT_EQ(table.startOfKey(pw::kKeyService), vtx::kOk);
        EXPECT_EQ(table.next(), vtx::kOk);
        auto text = [&](int number) {
            return app::TextField(table.buffer(), passwords, number).value();
        };
        auto memo = [&](int number) {
            return std::string(txt::trimmedRight(table.buffer().memos.at(number)));
        };
        return {
            text(pw::kService),         text(pw::kUrl),   text(pw::kName),     text(pw::kPassword),
            text(pw::kConfirmPassword), memo(pw::kNotes), memo(pw::kMoreNotes)};
    }
    std::string storedValue(int number) {
        const Stored s = stored();
        switch (number) {
            case field::Service:
                return s.service;
            case field::Url:
                return s.url;
            case field::Name:
                return s.name;
            case field::Password:
                return s.password;
            case field::ConfirmPassword:
                return s.confirm;
            case field::Notes:
                return s.notes;
            default:
                return s.moreNotes;
        }
    }

    bool noBoxShown() {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<QMessageBox*>(top) && top->isVisible()) return false;
        return true;
    }

    vtx::test::TempDir m_data;
    vtx::test::TempDir m_config;
    QtWindowSystem m_system;
    Runtime m_runtime{m_system};
};

// The last characters of a long text, for a failure message.
std::string tail(const std::string& text) {
    return std::to_string(text.size()) + " characters ending \"" +
           text.substr(text.size() - std::min<std::size_t>(text.size(), 12)) + "\"";
}

// A field filled up to four characters short of its size, then "1234XYZ" typed: the field keeps
// "...1234" (the service "ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"), and each of X, Y and Z beeps.
TEST_F(PasswordFormQt, AFieldTakesWhatItHoldsAndRefusesTheRestWithABeep) {
    openForm();
    auto full = [](const Field& f) {
        return filler(static_cast<std::size_t>(f.size) - 4) + "1234";
    };
    for (const Field& f : kFields) {
        SCOPED_TRACE("field " + std::to_string(f.number));
        clear(f.number);
        pasteKeys(f.number, filler(static_cast<std::size_t>(f.size) - 4));  // fits
        typeInto(f.number, "1234");
        ASSERT_EQ(tail(shown(f.number)), tail(full(f)));

        int beeps = m_system.beeps();
        typeInto(f.number, "XYZ");
        EXPECT_EQ(tail(shown(f.number)), tail(full(f)));
        EXPECT_EQ(m_system.beeps() - beeps, 3);

        // A paste that does not fit is refused whole, wherever the caret is.
        beeps = m_system.beeps();
        key(f.number, Qt::Key_Home, Qt::ControlModifier);
        pasteKeys(f.number, "P");
        EXPECT_EQ(tail(shown(f.number)), tail(full(f)));
        key(f.number, Qt::Key_A, Qt::ControlModifier);
        pasteKeys(f.number, filler(static_cast<std::size_t>(f.size) + 10));
        EXPECT_EQ(tail(shown(f.number)), tail(full(f)));
        EXPECT_EQ(m_system.beeps() - beeps, 2);
    }
    ASSERT_TRUE(saved());
    for (const Field& f : kFields)
        EXPECT_TRUE(storedValue(f.number) == full(f))
            << "field " << f.number << ": " << tail(storedValue(f.number));
}

TEST_F(PasswordFormQt, ACharacterWindows1252LacksIsRefusedAndTheRestStays) {
    QtWindow& win = openForm();
    for (const Field& f : kFields) {
        SCOPED_TRACE("field " + std::to_string(f.number));
        clear(f.number);
        int beeps = m_system.beeps();
        typeInto(f.number, QString::fromUtf8("Web\U0001F600mail"));
        EXPECT_EQ(shown(f.number), "Webmail");
        EXPECT_EQ(m_system.beeps() - beeps, 1);

        // Pasted by keys or by the paste button, the text is refused whole.
        beeps = m_system.beeps();
        pasteKeys(f.number, "bob\u4e2d");
        EXPECT_EQ(shown(f.number), "Webmail");
        if (f.paste != 0) {
            QTest::mouseClick(win.widget(f.paste), Qt::LeftButton);
            ASSERT_TRUE(QTest::qWaitFor([&] { return m_system.beeps() - beeps == 2; }, 5000));
            EXPECT_EQ(shown(f.number), "Webmail");
        }
    }

    // A note of three paragraphs keeps them all.
    clear(field::Notes);
    pasteKeys(field::Notes, "one\ntwo\nthree");
    typeInto(field::Notes, QString::fromUtf8("\u4e2d"));
    EXPECT_EQ(shown(field::Notes), "one\ntwo\nthree");

    ASSERT_TRUE(saved());
    const Stored s = stored();
    EXPECT_EQ(s.service, "Webmail");
    EXPECT_EQ(s.password, "Webmail");
    EXPECT_EQ(s.notes, "one\ntwo\nthree");
    EXPECT_EQ(s.moreNotes, "Webmail");
}

// Whichever way the user changes the tab, the notes just typed are the entry's, and the caret
// does not stay behind in an editor the tab change hid.
TEST_F(PasswordFormQt, NotesTypedBeforeATabChangeAreKept) {
    struct Route {
        const char* name;
        bool keyboard;
    };
    for (const Route route : {Route{"keyboard", true}, Route{"mouse", false}}) {
        SCOPED_TRACE(route.name);
        QtWindow& win = openForm();
        auto& sheet = *qobject_cast<QTabWidget*>(win.widget(field::Sheet));
        auto changeTab = [&](Qt::Key hotKey, int tab) {
            if (route.keyboard) {
                this->hotKey(hotKey);
            } else {
                QTabBar* bar = sheet.tabBar();
                QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab - 1).center());
                QApplication::processEvents();
            }
            EXPECT_EQ(sheet.currentIndex(), tab - 1);
            QWidget* focused = QApplication::focusWidget();
            EXPECT_TRUE(focused && focused->isVisible()) << "the caret left in a hidden editor";
        };
        auto typeNote = [&](int memo, const char* note) {
            auto* editor = qobject_cast<QPlainTextEdit*>(win.widget(memo));
            QTest::mouseClick(editor->viewport(), Qt::LeftButton);
            key(memo, Qt::Key_A, Qt::ControlModifier);
            typeInto(memo, note);
        };
        typeInto(field::Service, route.name);
        focus(field::Name);
        typeInto(field::Name, "ann");

        changeTab(Qt::Key_N, 2);
        typeNote(field::Notes, "first note");
        changeTab(Qt::Key_M, 3);
        EXPECT_EQ(shown(field::Notes), "first note");
        typeNote(field::MoreNotes, "second note");
        changeTab(Qt::Key_G, 1);
        EXPECT_EQ(shown(field::MoreNotes), "second note");
        ASSERT_TRUE(saved());
        EXPECT_TRUE(noBoxShown());

        const Stored s = stored();
        EXPECT_EQ(s.service, route.name);
        EXPECT_EQ(s.notes, "first note");
        EXPECT_EQ(s.moreNotes, "second note");
        std::filesystem::remove(m_data.file("TRAVO_P.VTX"));
    }
}

// The password, Alt+C, the confirmation, Alt+O: the confirmation just typed is compared, and
// the entry is saved at the first press.
TEST_F(PasswordFormQt, OkByItsHotKeyTakesTheTextJustTyped) {
    openForm();
    typeInto(field::Service, "mail");
    focus(field::Name);
    typeInto(field::Name, "ann");
    hotKey(Qt::Key_P);
    typeInto(field::Password, "Secret");
    hotKey(Qt::Key_C);
    ASSERT_EQ(form()->focus(), field::ConfirmPassword);
    typeInto(field::ConfirmPassword, "Secret");
    ASSERT_TRUE(saved());
    EXPECT_TRUE(noBoxShown());
    EXPECT_EQ(stored().confirm, "Secret");
}

}  // namespace
}  // namespace rt::qt::test
