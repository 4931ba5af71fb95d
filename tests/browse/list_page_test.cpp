// The list page alone, on the password list's layout in service order: one user's entries
// with another user's on either side in the key. The page fills up to the list's height and no
// further than the user's entries, scrolls to both ends of them, is rebuilt after another
// program added or deleted entries, and for a user without entries is empty with a clear
// record buffer.
#include "browse/list_page.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/text_field.h"
#include "browse/password_list.h"
#include "data/data_dictionary.h"
#include "runtime/program.h"
#include "runtime/window.h"
#include "tests/base/program_fixture.h"
#include "text/ascii.h"
#include "ui/browse_passwords_window.h"
#include "vtx/store_registry.h"

namespace browse::test {
namespace {

namespace pw = travoken::passwords;
namespace us = travoken::users;
namespace field = ui::browse_passwords;
using app::DataFile;
using rt::EventKind;

constexpr int kServiceOrder = 3;

struct Entry {
    const char* user;
    const char* service;
};

// Bert's eight entries lie between Anna's and Cleo's in the service key.
const Entry kEntries[] = {
    {"Anna", "Art"},  {"Anna", "Zoo"},  {"Bert", "Bank"}, {"Bert", "Chat"},
    {"Bert", "Docs"}, {"Bert", "Mail"}, {"Bert", "News"}, {"Bert", "Shop"},
    {"Bert", "Tax"},  {"Bert", "Web"},  {"Cleo", "Bank"}, {"Cleo", "Chat"},
};

class ListPageTest : public app::test::ProgramTest {
protected:
    ListPageTest() {
        EXPECT_EQ(m_entries.create(), vtx::kOk);
        EXPECT_EQ(m_entries.open(), vtx::kOk);
        for (const Entry& entry : kEntries)
            add(entry.user, entry.service);
        EXPECT_EQ(app::table(m_context, DataFile::Passwords).open(), vtx::kOk);
    }

    // The page of `user`'s entries on a list `visible` lines high, as a list first shows it.
    void show(const std::string& user, int visible) {
        m_page.reset();
        m_window.emplace(m_context, m_layout.description,
                         std::vector<rt::Binding>{rt::bind(m_runtime.program().clipboardText)});
        list().setVisibleRows(visible);
        m_page.emplace(m_context, m_layout);
        m_page->attach(*m_window);
        showUser(user);
    }
    // The list follows another current user.
    void showUser(const std::string& user) {
        app::textField(m_context, DataFile::Users, us::kName).set(user);
        m_page->checkSortOrder(kServiceOrder, false, false);
    }

    // The user moves the highlight to `line`.
    void highlight(int line) {
        list().setSelectedLine(line);
        m_page->followSelection();
    }
    // A window that regains the focus rebuilds its page around the highlighted entry.
    void refresh() { m_page->checkSortOrder(kServiceOrder, true, false); }

    // Another program's writes.
    void add(const std::string& user, const std::string& service) {
        setField(m_entries, DataFile::Passwords, pw::kUser, user);
        setField(m_entries, DataFile::Passwords, pw::kService, service);
        setField(m_entries, DataFile::Passwords, pw::kName, "me");
        setField(m_entries, DataFile::Passwords, pw::kPassword, "pw");
        m_entries.buffer().memos.at(pw::kNotes) = user + "'s " + service;
        ASSERT_EQ(m_entries.add(), vtx::kOk);
    }
    void remove(const std::string& user, const std::string& service) {
        setField(m_entries, DataFile::Passwords, pw::kUser, user);
        setField(m_entries, DataFile::Passwords, pw::kService, service);
        setField(m_entries, DataFile::Passwords, pw::kName, "me");
        ASSERT_EQ(m_entries.getByKey(pw::kKeyService), vtx::kOk) << service;
        ASSERT_EQ(m_entries.removeRow(), vtx::kOk);
    }

    rt::headless::HeadlessList& list() const {
        return window("BROWSEPASSWORDS$QUICKWINDOW")->list(field::List);
    }
    std::string highlighted() const {
        const int line = list().selectedLine();
        return line == 0 ? "" : list().rows().at(line - 1).at(0);
    }
    // The services shown, joined by commas; `*` marks the highlighted row.
    std::string page() const {
        std::string shown;
        for (int line = 1; line <= list().rowCount(); ++line) {
            shown += shown.empty() ? "" : ",";
            if (line == list().selectedLine()) shown += "*";
            shown += list().rows().at(line - 1).at(0);
        }
        return shown;
    }
    // The thread's record buffer of the Passwords file: user, service and notes (without the
    // blanks that pad a memo).
    std::string buffer() {
        const auto text = [&](int number) {
            return app::textField(m_context, DataFile::Passwords, number).value();
        };
        const std::string& notes =
            app::table(m_context, DataFile::Passwords).buffer().memos.at(pw::kNotes);
        return text(pw::kUser) + "/" + text(pw::kService) + "/" +
               std::string(txt::trimmedRight(notes));
    }

    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_entries{dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                               m_data.path()};
    rt::ThreadContext m_context{m_runtime, 1};
    std::optional<rt::Window> m_window;
    const BrowseLayout m_layout = passwordBrowseLayout({});
    std::optional<ListPage> m_page;
};

TEST_F(ListPageTest, FillsUpToTheListsHeightWithinTheUsersEntries) {
    struct Case {
        const char* user;
        int visible;
        std::string page;
        bool full;
    };
    const Case cases[] = {
        {"Bert", 5, "*Bank,Chat,Docs,Mail,News", true},
        {"Bert", 10, "*Bank,Chat,Docs,Mail,News,Shop,Tax,Web", false},
        {"Cleo", 5, "*Bank,Chat", false},
        {"Anna", 1, "*Art", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + " on " + std::to_string(c.visible) + " lines");
        show(c.user, c.visible);
        EXPECT_EQ(page(), c.page);
        EXPECT_EQ(m_page->full(), c.full);
        const std::string first = highlighted();
        EXPECT_EQ(buffer(), std::string(c.user) + "/" + first + "/" + c.user + "'s " + first);
        EXPECT_TRUE(window("BROWSEPASSWORDS$QUICKWINDOW")->enabled(field::Change));
    }
}

// Another program removes the edge row of the page; scrolling past it shows the entry next to
// it, none skipped, and the removed one no longer.
TEST_F(ListPageTest, ScrollingPastAnEdgeRowAnotherProgramRemovedSkipsNoEntry) {
    struct Case {
        const char* name;
        std::vector<EventKind> before;  // to reach the page
        int line;                       // the edge row, highlighted
        const char* removed;
        EventKind scroll;
        std::string page;
    };
    const Case cases[] = {
        {"down past the last line",
         {},
         5,
         "News",
         EventKind::ScrollDown,
         "Bank,Chat,Docs,Mail,*Shop"},
        {"a page down", {}, 5, "News", EventKind::PageDown, "Docs,Mail,Shop,Tax,*Web"},
        {"up past the first line",
         {EventKind::ScrollBottom},
         1,
         "Mail",
         EventKind::ScrollUp,
         "*Docs,News,Shop,Tax,Web"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show("Bert", 5);
        for (const EventKind kind : c.before)
            m_page->scroll(kind);
        highlight(c.line);
        remove("Bert", c.removed);
        m_page->scroll(c.scroll);
        EXPECT_EQ(page(), c.page);
        add("Bert", c.removed);
    }
}

struct ScrollCase {
    const char* name;
    int line;  // highlighted before scrolling
    std::vector<EventKind> scrolls;
    std::string page;
};

class ListPageScroll : public ListPageTest, public testing::WithParamInterface<ScrollCase> {};

const ScrollCase kScrolls[] = {
    {"ScrollUpAtTheFirstEntry", 1, {EventKind::ScrollUp}, "*Bank,Chat,Docs,Mail,News"},
    {"ScrollDownOnTheLastLine", 5, {EventKind::ScrollDown}, "Chat,Docs,Mail,News,*Shop"},
    {"ScrollDownAtTheLastEntry",
     1,
     {EventKind::ScrollBottom, EventKind::ScrollDown},
     "Mail,News,Shop,Tax,*Web"},
    {"ScrollUpOnTheFirstLine",
     1,
     {EventKind::ScrollBottom, EventKind::ScrollUp, EventKind::ScrollUp, EventKind::ScrollUp,
      EventKind::ScrollUp, EventKind::ScrollUp},
     "*Docs,Mail,News,Shop,Tax"},
    {"PageDownStopsAtTheLastEntry", 2, {EventKind::PageDown}, "Mail,News,Shop,*Tax,Web"},
    {"PageUpStopsAtTheFirstEntry",
     1,
     {EventKind::ScrollBottom, EventKind::PageUp},
     "Bank,Chat,*Docs,Mail,News"},
    {"PageDownTwiceShowsTheLastPage",
     3,
     {EventKind::PageDown, EventKind::PageDown},
     "Mail,News,Shop,Tax,*Web"},
    {"ScrollTopAfterScrollBottom",
     4,
     {EventKind::ScrollBottom, EventKind::ScrollTop},
     "*Bank,Chat,Docs,Mail,News"},
};

// Anna's and Cleo's entries lie right before and after Bert's: none of them reaches the page or
// the buffer at either end.
TEST_P(ListPageScroll, StaysWithinTheUsersEntries) {
    const ScrollCase& c = GetParam();
    show("Bert", 5);
    highlight(c.line);
    for (const EventKind kind : c.scrolls)
        EXPECT_TRUE(m_page->scroll(kind));
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(buffer().substr(0, 5), "Bert/") << "the last entry read stays in the buffer";
}

INSTANTIATE_TEST_SUITE_P(Cases, ListPageScroll, testing::ValuesIn(kScrolls),
                         [](const testing::TestParamInfo<ScrollCase>& tested) {
                             return tested.param.name;
                         });

struct RebuildCase {
    const char* name;
    bool atTheEnd;  // the last page shown, Web highlighted; else the first, Docs highlighted
    std::vector<Entry> added;
    std::vector<Entry> removed;
    bool focus;  // rebuilt as on regaining the focus; else around the highlight, as after a form
    std::string page;
};

class ListPageRebuild : public ListPageTest, public testing::WithParamInterface<RebuildCase> {};

const RebuildCase kRebuilds[] = {
    {"AnEntryAddedAboveTheHighlight",
     false,
     {{"Bert", "Car"}},
     {},
     false,
     "Bank,Car,Chat,*Docs,Mail"},
    {"TheFirstRowRemoved", false, {}, {{"Bert", "Bank"}}, false, "Chat,*Docs,Mail,News,Shop"},
    {"TheHighlightedRowRemoved", false, {}, {{"Bert", "Docs"}}, false, "Bank,Chat,Mail,News,*Shop"},
    {"AnEntryAddedOnFocus", false, {{"Bert", "Dog"}}, {}, true, "*Docs,Dog,Mail,News,Shop"},
    {"TheHighlightedRowRemovedOnFocus",
     false,
     {},
     {{"Bert", "Docs"}},
     true,
     "*Mail,News,Shop,Tax,Web"},
    {"TheLastEntryRemovedOnFocus", true, {}, {{"Bert", "Web"}}, true, "Docs,Mail,News,Shop,*Tax"},
    {"AnEntryAddedAfterTheLastOnFocus",
     true,
     {{"Bert", "Wiki"}},
     {},
     true,
     "News,Shop,Tax,*Web,Wiki"},
    {"AnotherUsersEntriesChangedOnFocus",
     true,
     {{"Cleo", "Art"}},
     {{"Anna", "Zoo"}},
     true,
     "Mail,News,Shop,Tax,*Web"},
};

TEST_P(ListPageRebuild, ShowsTheFileAsItIsNow) {
    const RebuildCase& c = GetParam();
    show("Bert", 5);
    if (c.atTheEnd)
        m_page->scroll(EventKind::ScrollBottom);
    else
        highlight(3);
    for (const Entry& entry : c.added)
        add(entry.user, entry.service);
    for (const Entry& entry : c.removed)
        remove(entry.user, entry.service);
    if (c.focus)
        refresh();
    else
        m_page->rebuildAroundHighlight();
    EXPECT_EQ(page(), c.page);
    EXPECT_EQ(buffer(), "Bert/" + highlighted() + "/Bert's " + highlighted());
}

INSTANTIATE_TEST_SUITE_P(Cases, ListPageRebuild, testing::ValuesIn(kRebuilds),
                         [](const testing::TestParamInfo<RebuildCase>& tested) {
                             return tested.param.name;
                         });

// A user without entries, before, between or after the others in the key: the page is empty,
// Change and Delete are off, scrolling does nothing, and nothing of the entries shown before or
// read on the way stays in the buffer: it holds the user alone, as the range's own value.
TEST_F(ListPageTest, AUserWithoutEntriesLeavesNothingInTheBuffer) {
    for (const char* user : {"Abel", "Bob", "Dora"}) {
        SCOPED_TRACE(user);
        show("Bert", 5);
        ASSERT_EQ(buffer(), "Bert/Bank/Bert's Bank");
        showUser(user);
        EXPECT_TRUE(m_page->empty());
        EXPECT_EQ(page(), "");
        EXPECT_EQ(m_page->shownRow(), nullptr);
        EXPECT_EQ(buffer(), std::string(user) + "//");
        EXPECT_FALSE(window("BROWSEPASSWORDS$QUICKWINDOW")->enabled(field::Change));
        EXPECT_FALSE(window("BROWSEPASSWORDS$QUICKWINDOW")->enabled(field::Delete));
        for (const EventKind kind : {EventKind::ScrollBottom, EventKind::PageDown})
            EXPECT_FALSE(m_page->scroll(kind));
        EXPECT_EQ(buffer(), std::string(user) + "//");
        EXPECT_FALSE(m_page->getHighlighted());
        EXPECT_FALSE(m_page->takeNotice().has_value());
    }
}

}  // namespace
}  // namespace browse::test
