// Sort orders with a range: a list of one user's password entries in two orders, the first
// following the current user, the second holding the user of the highlighted entry. Switching
// orders keeps the highlighted entry and never shows another user's entries.
#include <gtest/gtest.h>

#include <string>

#include "base/text_field.h"
#include "browse/browse_engine.h"
#include "data/data_dictionary.h"
#include "tests/base/program_fixture.h"
#include "ui/browse_users_window.h"
#include "ui/update_browse_controls.h"
#include "vtx/store_registry.h"

namespace browse::test {
namespace {

namespace pw = travoken::passwords;
namespace us = travoken::users;
namespace field = ui::update_browse;
using app::DataFile;

class EntryList : public BrowseEngine {
public:
    EntryList(rt::ThreadContext& context, const int* order)
        : BrowseEngine(context, layout()), m_order(order) {}

private:
    static BrowseLayout layout() {
        BrowseLayout layout{.file = DataFile::Passwords, .otherFiles = {DataFile::Users}};
        layout.description = ui::browseUsersWindow();
        layout.placementSection = "EntryList";
        layout.list = field::List;
        layout.sheet = field::Sheet;
        layout.close = field::Close;
        layout.orders = {
            {.key = pw::kKeyService,
             .stepField = pw::kService,
             .locatorBlanks = pw::kName,
             .filter = "UPPER(P_:User) = UPPER(Sort1:Reset:U_:Name)",
             .range = Range{.field = pw::kUser,
                            .name = "Sort1:Reset:U_:Name",
                            .follows = FieldRef{DataFile::Users, us::kName}}},
            {.key = pw::kKeyName,
             .stepField = pw::kName,
             .locatorBlanks = pw::kService,
             .filter = "UPPER(P_:User) = UPPER(Sort2:Save:P_:User)",
             .range = Range{.field = pw::kUser, .name = "Sort2:Save:P_:User"}},
        };
        layout.columns = {{.number = pw::kService}, {.number = pw::kName}};
        return layout;
    }
    rt::Task<void> preparing() override {
        app::textField(context(), DataFile::Users, us::kName).set("alice");
        co_return;
    }
    int sortOrder() override { return *m_order; }

    const int* m_order;
};

rt::Task<void> RunEntryList(rt::ThreadContext& context, const int* order) {
    EntryList list(context, order);
    co_await list.run();
}

class SortOrders : public app::test::ProgramTest {
protected:
    void SetUp() override {
        ASSERT_EQ(m_entries.create(), vtx::kOk);
        ASSERT_EQ(m_entries.open(), vtx::kOk);
        const char* entries[][3] = {{"alice", "Bank", "zed"}, {"alice", "Mail", "amy"},
                                    {"Alice", "Chat", "kim"}, {"alice", "Web", "bob"},
                                    {"bob", "Bank", "ann"},   {"bob", "Zoo", "zak"}};
        for (const auto& entry : entries) {
            set(pw::kUser, entry[0]);
            set(pw::kService, entry[1]);
            set(pw::kName, entry[2]);
            ASSERT_EQ(m_entries.add(), vtx::kOk);
        }
        start([this](rt::ThreadContext& ctx) { return RunEntryList(ctx, &m_order); });
        ASSERT_NE(win(), nullptr);
    }

    void set(int number, const std::string& value) {
        app::TextField(m_entries.buffer(), dataFiles().declaration(DataFile::Passwords), number)
            .set(value);
    }

    rt::headless::HeadlessWindow* win() const { return window("BROWSEUSERS$QUICKWINDOW"); }

    // "service/name" of each row, the highlighted one in brackets.
    std::string page() const {
        const rt::headless::HeadlessList& list = win()->list(field::List);
        std::string shown;
        for (int line = 1; line <= list.rowCount(); ++line) {
            const auto& row = list.rows()[line - 1];
            const std::string text = row.at(0) + "/" + row.at(1);
            shown += (shown.empty() ? "" : ",") +
                     (line == list.selectedLine() ? "[" + text + "]" : text);
        }
        return shown;
    }

    void chooseOrder(int order) {
        m_order = order;
        ASSERT_TRUE(win()->send({rt::EventKind::Accepted, field::Sheet}));
        run();
    }

    int m_order = 1;
    vtx::StoreRegistry m_otherProgram;
    vtx::TableHandle m_entries{dataFiles().declaration(DataFile::Passwords), m_otherProgram,
                               m_data.path()};
};

TEST_F(SortOrders, SwitchingKeepsTheHighlightedEntryInsideTheRange) {
    EXPECT_EQ(page(), "[Bank/zed],Chat/kim,Mail/amy,Web/bob");
    ASSERT_TRUE(win()->highlight(field::List, 3));
    run();

    chooseOrder(2);
    EXPECT_EQ(page(), "[Mail/amy],Web/bob,Chat/kim,Bank/zed");

    chooseOrder(1);
    EXPECT_EQ(page(), "Bank/zed,Chat/kim,[Mail/amy],Web/bob");

    // The locator keeps to the range: past the user's last service is the user's last entry.
    ASSERT_TRUE(win()->send({rt::EventKind::AlertKey, field::List, 'X'}));
    run();
    EXPECT_EQ(page(), "Bank/zed,Chat/kim,Mail/amy,[Web/bob]");
}

}  // namespace
}  // namespace browse::test
