// Views over a real password file (on the driver tests' in-memory disk): ordered reading both ways
// with a filter that keeps one user's entries whatever their case, the three ways of setting the
// order, positions and rereading, the ends of the view, and the errors of misuse.
#include "runtime/view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/data_dictionary.h"
#include "runtime/filter_bindings.h"
#include "tests/support/driver_fixture.h"
#include "text/ascii.h"

namespace rt {
namespace {

using vtx::kOk;
namespace passwords = travoken::passwords;

constexpr std::string_view kBrowseFilter = "UPPER(P_:User) = UPPER(BRW1::Sort1:Save:P_:User)";
constexpr std::uint8_t kKeyService = passwords::kKeyService;
constexpr std::uint8_t kKeyUrl = passwords::kKeyUrl;

struct Entry {
    std::string user;
    std::string service;
};

// In service-key order (user without regard to case, then service): aaron's entry, alice's
// four under three spellings, bob's two, carol's one. All share URL and login name, so the
// URL key holds each user's entries as duplicates in record-number order.
const std::vector<Entry> kEntries = {
    {"bob", "Bank"},  {"alice", "Mail"}, {"carol", "Mail"}, {"ALICE", "Bank"},
    {"aaron", "Web"}, {"Alice", "Zoo"},  {"bob", "Chat"},   {"alice", "Chat"},
};

class ViewTest : public vtx::test::DriverTest {
protected:
    void SetUp() override {
        m_bindings.bind("BRW1::Sort1:Save:P_:User", m_range);
        ASSERT_EQ(m_table.create(), kOk);
        ASSERT_EQ(m_table.open(), kOk);
        for (const Entry& entry : kEntries) {
            m_table.buffer().image.assign(240, ' ');
            setField(passwords::kUser, entry.user);
            setField(passwords::kService, entry.service);
            setField(passwords::kUrl, "https://example.org");
            setField(passwords::kName, "login");
            ASSERT_EQ(m_table.add(), kOk) << entry.service;
            ASSERT_EQ(m_table.recordNumber(m_records.emplace_back()), kOk);
        }
    }

    void setField(int number, std::string value) {
        const vtx::FieldDeclaration& field = m_passwords.fields[number + 1];
        value.resize(field.elementSize, ' ');
        m_table.buffer().image.replace(field.offset, field.elementSize, value);
    }

    std::string field(int number) {
        const vtx::FieldDeclaration& field = m_passwords.fields[number + 1];
        const std::string_view image = m_table.buffer().image;
        return std::string(txt::trimmedRight(image.substr(field.offset, field.elementSize)));
    }

    // "user/service" of the record in the buffer.
    std::string current() { return field(passwords::kUser) + "/" + field(passwords::kService); }

    // Reads `count` records one way, "33" for each read that finds none.
    std::vector<std::string> read(bool forward, int count) {
        std::vector<std::string> got;
        for (int i = 0; i < count; ++i) {
            const vtx::ErrorCode error = forward ? m_view.next() : m_view.previous();
            EXPECT_EQ(m_view.errorCode(), error);
            got.push_back(error == kOk ? current() : std::to_string(error));
        }
        return got;
    }

    // A fresh pass over the service key with the browse's filter on this range value.
    void openFiltered(std::string range) {
        m_range = std::move(range);
        m_view.close();
        ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
        ASSERT_EQ(m_view.setFilter(kBrowseFilter), kOk) << m_view.filterMessage();
        ASSERT_EQ(m_view.open(), kOk);
    }

    // m_records: the record numbers of kEntries, in that order.
    vtx::Declaration m_passwords = travoken::passwordsDeclaration({"p owner", "u owner"});
    vtx::TableHandle m_table{m_passwords, m_registry, m_dir.path()};
    std::string m_range;
    FilterBindings m_bindings;
    View m_view{m_table, m_passwords, m_bindings.scope()};
};

using Reads = std::vector<std::string>;

TEST_F(ViewTest, FilterKeepsOneUsersEntriesInEitherCaseReadingBothWays) {
    openFiltered("ALICE");
    EXPECT_EQ(read(true, 6),
              (Reads{"ALICE/Bank", "alice/Chat", "alice/Mail", "Alice/Zoo", "33", "33"}));
    // past the end, reading back starts from the last record of the view
    EXPECT_EQ(read(false, 6),
              (Reads{"Alice/Zoo", "alice/Mail", "alice/Chat", "ALICE/Bank", "33", "33"}));
    EXPECT_EQ(read(true, 1), (Reads{"ALICE/Bank"}));

    openFiltered("bob");
    EXPECT_EQ(read(false, 3), (Reads{"bob/Chat", "bob/Bank", "33"}));
    openFiltered("nobody");
    EXPECT_EQ(read(true, 1), (Reads{"33"}));
    EXPECT_EQ(read(false, 1), (Reads{"33"}));

    // without UPPER the case of the user counts
    m_range = "alice";
    m_view.close();
    ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
    ASSERT_EQ(m_view.setFilter("P_:User = BRW1::Sort1:Save:P_:User"), kOk);
    ASSERT_EQ(m_view.open(), kOk);
    EXPECT_EQ(read(true, 3), (Reads{"alice/Chat", "alice/Mail", "33"}));
}

// A limit to one user's entries reads the same records as the filter, from either end, and
// gives 33 at the user's last entry instead of reading on through the other users.
TEST_F(ViewTest, ALimitToTheLeadingKeyFieldReadsOneUsersEntriesFromEitherEnd) {
    struct Case {
        const char* user;
        bool forward;  // of the first reads
        Reads first;
        Reads back;  // then the other way
    };
    const Case cases[] = {
        {"alice",
         true,
         {"ALICE/Bank", "alice/Chat", "alice/Mail", "Alice/Zoo", "33", "33"},
         {"Alice/Zoo", "alice/Mail"}},
        {"ALICE",
         false,
         {"Alice/Zoo", "alice/Mail", "alice/Chat", "ALICE/Bank", "33"},
         {"ALICE/Bank", "alice/Chat"}},
        {"bob", false, {"bob/Chat", "bob/Bank", "33"}, {"bob/Bank"}},
        {"aaron", true, {"aaron/Web", "33"}, {"aaron/Web", "33"}},
        {"nobody", true, {"33"}, {"33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        m_view.close();
        ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
        setField(passwords::kUser, c.user);
        setField(passwords::kService, "not a key value");
        ASSERT_EQ(m_view.limitToLeadingFields(1), kOk);
        ASSERT_EQ(m_view.open(), kOk);
        EXPECT_EQ(read(c.forward, static_cast<int>(c.first.size())), c.first);
        EXPECT_EQ(read(!c.forward, static_cast<int>(c.back.size())), c.back);
    }
    // A reset inside the limit goes on from that record.
    m_view.close();
    ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
    setField(passwords::kUser, "alice");
    ASSERT_EQ(m_view.limitToLeadingFields(1), kOk);
    ASSERT_EQ(m_view.open(), kOk);
    ASSERT_EQ(read(true, 2), (Reads{"ALICE/Bank", "alice/Chat"}));
    const std::string chat = m_view.position();
    ASSERT_EQ(read(true, 3), (Reads{"alice/Mail", "Alice/Zoo", "33"}));
    ASSERT_EQ(m_view.resetToPosition(chat), kOk);
    EXPECT_EQ(read(true, 2), (Reads{"alice/Chat", "alice/Mail"}));
}

// A read that ends without a record puts the buffer back as it was before that read, and the
// table has no current row: a record the filter or the limit refused (another user's entry)
// can be neither shown nor written over.
TEST_F(ViewTest, AReadThatFindsNoRecordLeavesNoRefusedRecordBehind) {
    struct Case {
        const char* user;
        bool limit;  // a limit to the user's entries, else the browse's filter
        bool forward;
        Reads reads;  // up to the read that finds none
    };
    const Case cases[] = {
        {"alice", false, true, {"ALICE/Bank", "alice/Chat", "alice/Mail", "Alice/Zoo", "33"}},
        {"alice", true, true, {"ALICE/Bank", "alice/Chat", "alice/Mail", "Alice/Zoo", "33"}},
        {"bob", false, false, {"bob/Chat", "bob/Bank", "33"}},
        {"bob", true, false, {"bob/Chat", "bob/Bank", "33"}},
        {"nobody", true, true, {"33"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.user) + (c.limit ? " limit" : " filter"));
        if (c.limit) {
            m_view.close();
            ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
            setField(passwords::kUser, c.user);
            ASSERT_EQ(m_view.limitToLeadingFields(1), kOk);
            ASSERT_EQ(m_view.open(), kOk);
        } else {
            openFiltered(c.user);
        }
        setField(passwords::kService, "typed");
        const std::string before = current();
        const Reads found = read(c.forward, static_cast<int>(c.reads.size()) - 1);
        ASSERT_EQ(found, Reads(c.reads.begin(), c.reads.end() - 1));
        const std::string last = found.empty() ? before : found.back();
        EXPECT_EQ(read(c.forward, 1), Reads{"33"});
        EXPECT_EQ(current(), last);
        std::uint32_t record = 0;
        EXPECT_EQ(m_table.recordNumber(record), vtx::kRecordNotAvailable);
        EXPECT_NE(m_table.put(), kOk) << "no row to write over";
    }
    // Nothing was written: every entry is as it was added.
    m_view.close();
    ASSERT_EQ(m_view.open(), kOk);
    Reads added;
    for (const Entry& entry : kEntries)
        added.push_back(entry.user + "/" + entry.service);
    EXPECT_EQ(read(true, static_cast<int>(kEntries.size())), added);
}

TEST_F(ViewTest, ReversingInTheMiddleReadsTheNeighbourOfTheRecordLastRead) {
    openFiltered("alice");
    EXPECT_EQ(read(true, 3), (Reads{"ALICE/Bank", "alice/Chat", "alice/Mail"}));
    EXPECT_EQ(read(false, 2), (Reads{"alice/Chat", "ALICE/Bank"}));
    EXPECT_EQ(read(true, 1), (Reads{"alice/Chat"}));
}

TEST_F(ViewTest, OrderFromKeyValuesStartsAtTheFirstRecordAtOrAfterThem) {
    struct Case {
        std::string user;
        std::string service;
        Reads forward;
        Reads backward;  // after a fresh order
    };
    const Case cases[] = {
        {"alice", "C", {"alice/Chat", "alice/Mail"}, {"ALICE/Bank", "33"}},
        {"ALICE", "mail", {"alice/Mail", "Alice/Zoo"}, {"alice/Chat", "ALICE/Bank"}},
        {"alice", "", {"ALICE/Bank", "alice/Chat"}, {"33"}},
        // nothing at or after: the end at once, then back from the view's last record
        {"alice", "Zz", {"33", "33"}, {"Alice/Zoo", "alice/Mail"}},
    };
    for (const Case& c : cases) {
        for (const bool forward : {true, false}) {
            m_range = "alice";
            m_view.close();
            setField(passwords::kUser, c.user);
            setField(passwords::kService, c.service);
            setField(passwords::kName, "");
            ASSERT_EQ(m_view.orderFromKeyValues(kKeyService), kOk);
            ASSERT_EQ(m_view.setFilter(kBrowseFilter), kOk);
            ASSERT_EQ(m_view.open(), kOk);
            const Reads& expected = forward ? c.forward : c.backward;
            if (forward && expected.front() == "33") {
                EXPECT_EQ(read(true, 2), expected) << c.service;
                EXPECT_EQ(read(false, 2), c.backward) << c.service;
            } else {
                EXPECT_EQ(read(forward, static_cast<int>(expected.size())), expected)
                    << c.service << (forward ? " forward" : " backward");
            }
        }
    }
}

TEST_F(ViewTest, OrderFromBufferRecordStartsWithThatRecordEvenAmongDuplicates) {
    // In the URL key alice's four entries are duplicates, in record-number order:
    // alice/Mail, ALICE/Bank, Alice/Zoo, alice/Chat.
    ASSERT_EQ(m_table.getByRecordNumber(m_records[5]), kOk);  // Alice/Zoo
    m_range = "alice";
    ASSERT_EQ(m_view.orderFromBufferRecord(kKeyUrl), kOk);
    ASSERT_EQ(m_view.setFilter(kBrowseFilter), kOk);
    ASSERT_EQ(m_view.open(), kOk);
    EXPECT_EQ(read(true, 3), (Reads{"Alice/Zoo", "alice/Chat", "33"}));

    ASSERT_EQ(m_table.getByRecordNumber(m_records[5]), kOk);
    m_view.close();
    ASSERT_EQ(m_view.orderFromBufferRecord(kKeyUrl), kOk);
    ASSERT_EQ(m_view.setFilter(kBrowseFilter), kOk);
    ASSERT_EQ(m_view.open(), kOk);
    EXPECT_EQ(read(false, 3), (Reads{"Alice/Zoo", "ALICE/Bank", "alice/Mail"}));

    // with no current row (a read of record 0 clears it) the buffer's key values decide
    EXPECT_NE(m_table.getByRecordNumber(0), kOk);
    setField(passwords::kUser, "ALICE");
    setField(passwords::kService, "Mail");
    m_view.close();
    ASSERT_EQ(m_view.orderFromBufferRecord(kKeyService), kOk);
    ASSERT_EQ(m_view.open(), kOk);
    EXPECT_EQ(read(true, 2), (Reads{"alice/Mail", "Alice/Zoo"}));
}

TEST_F(ViewTest, ResetToPositionMakesNextReadThatRecordAgain) {
    openFiltered("alice");
    EXPECT_EQ(m_view.position(), std::string(kViewPositionSize, ' '));
    EXPECT_EQ(read(true, 2), (Reads{"ALICE/Bank", "alice/Chat"}));
    const std::string chat = m_view.position();
    ASSERT_EQ(chat.size(), kViewPositionSize);
    EXPECT_EQ(chat.back(), ' ');
    EXPECT_EQ(read(true, 3), (Reads{"alice/Mail", "Alice/Zoo", "33"}));

    // after a forward read, after the end, after a backward read: next rereads the record
    ASSERT_EQ(m_view.resetToPosition(chat), kOk);
    EXPECT_EQ(read(true, 2), (Reads{"alice/Chat", "alice/Mail"}));
    ASSERT_EQ(m_view.resetToPosition(chat), kOk);
    EXPECT_EQ(read(false, 2), (Reads{"alice/Chat", "ALICE/Bank"}));
    ASSERT_EQ(m_view.resetToPosition(chat), kOk);
    EXPECT_EQ(read(true, 1), (Reads{"alice/Chat"}));
    EXPECT_EQ(m_view.position(), chat);

    // a record gone since: the next one that passes the filter
    ASSERT_EQ(m_table.getByRecordNumber(m_records[7]), kOk);
    ASSERT_EQ(m_table.removeRow(), kOk);
    ASSERT_EQ(m_view.resetToPosition(chat), kOk);
    EXPECT_EQ(read(true, 1), (Reads{"alice/Mail"}));
    ASSERT_EQ(m_view.resetToPosition(chat), kOk);
    EXPECT_EQ(read(false, 1), (Reads{"ALICE/Bank"}));
}

TEST_F(ViewTest, WatchAndRereadReadsTheRecordAtAPositionIntoTheBuffer) {
    openFiltered("alice");
    EXPECT_EQ(read(true, 2), (Reads{"ALICE/Bank", "alice/Chat"}));
    const std::string chat = m_view.position();
    EXPECT_EQ(read(true, 1), (Reads{"alice/Mail"}));
    ASSERT_EQ(m_view.watchAndReread(chat), kOk);
    EXPECT_EQ(current(), "alice/Chat");
    // found by its record number although its key value has changed since
    setField(passwords::kService, "Chess");
    ASSERT_EQ(m_table.put(), kOk);
    setField(passwords::kService, "");
    ASSERT_EQ(m_view.watchAndReread(chat), kOk);
    EXPECT_EQ(current(), "alice/Chess");
    EXPECT_EQ(m_view.watchAndReread(std::string(kViewPositionSize, ' ')), vtx::kRecordNotFound);
    EXPECT_EQ(m_view.errorCode(), vtx::kRecordNotFound);
}

TEST_F(ViewTest, AWatchedRecordChangedByAnotherHandleIsNotOverwritten) {
    openFiltered("bob");
    ASSERT_EQ(read(true, 1), (Reads{"bob/Bank"}));
    const std::string bank = m_view.position();

    vtx::TableHandle other{m_passwords, m_registry, m_dir.path()};
    ASSERT_EQ(other.open(), kOk);
    ASSERT_EQ(m_view.watchAndReread(bank), kOk);
    ASSERT_EQ(other.getByRecordNumber(m_records[0]), kOk);
    other.buffer().image.replace(m_passwords.fields[passwords::kName + 1].offset, 5, "admin");
    ASSERT_EQ(other.put(), kOk);

    setField(passwords::kService, "Savings");
    EXPECT_EQ(m_table.put(), vtx::kRecordChangedByAnotherStation);
    ASSERT_EQ(m_view.watchAndReread(bank), kOk);
    EXPECT_EQ(field(passwords::kName), "admin");
    setField(passwords::kService, "Savings");
    EXPECT_EQ(m_table.put(), kOk);
}

TEST_F(ViewTest, WithoutAnOrderOrFilterReadsEveryRecordInRecordOrder) {
    ASSERT_EQ(m_view.setFilter("   "), kOk);
    ASSERT_EQ(m_view.open(), kOk);
    Reads all;
    for (const Entry& entry : kEntries)
        all.push_back(entry.user + "/" + entry.service);
    all.push_back("33");
    EXPECT_EQ(read(true, static_cast<int>(all.size())), all);

    ASSERT_EQ(m_view.resetToPosition(m_view.position()), kOk);
    EXPECT_EQ(read(false, 1), (Reads{"alice/Chat"}));
    EXPECT_EQ(read(false, 1), (Reads{"bob/Chat"}));
    ASSERT_EQ(m_view.resetToPosition(m_view.position()), kOk);
    EXPECT_EQ(read(true, 2), (Reads{"bob/Chat", "alice/Chat"}));
}

TEST_F(ViewTest, MisuseAndBadFiltersGiveErrorCodes) {
    EXPECT_EQ(m_view.next(), vtx::kFileNotOpen);
    EXPECT_EQ(m_view.resetToPosition(std::string(kViewPositionSize, ' ')), vtx::kFileNotOpen);
    ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
    EXPECT_EQ(m_view.orderFromStart(9), vtx::kUnableToAccessIndex);
    EXPECT_EQ(m_view.open(), vtx::kUnableToAccessIndex);  // the order's error comes back

    // A refused filter is reported, and the pass reads without one.
    m_view.close();
    ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
    EXPECT_EQ(m_view.setFilter("UPPER(P_:User) = UPPER(U_:Name)"), kFilterRefused);
    EXPECT_EQ(m_view.errorCode(), kFilterRefused);
    EXPECT_EQ(m_view.filterMessage(), "unknown name U_:Name (at offset 23)");
    EXPECT_EQ(m_view.open(), kOk);
    EXPECT_EQ(m_view.errorCode(), kOk);
    EXPECT_EQ(m_view.open(), vtx::kFileAlreadyOpen);
    EXPECT_EQ(read(true, 2), (Reads{"aaron/Web", "ALICE/Bank"}));

    m_view.close();
    EXPECT_EQ(m_view.filterMessage(), "");
    EXPECT_EQ(m_view.previous(), vtx::kFileNotOpen);
}

// The reports' filter names the Users buffer's field: the view follows it from pass to pass.
TEST_F(ViewTest, FilterOverAnotherFilesBufferFollowsItsCurrentValue) {
    const vtx::Declaration users = travoken::usersDeclaration({"p owner", "u owner"});
    vtx::Row user{std::string(80, ' '), {}};
    m_bindings.bindRecord(users, user);
    for (const auto& [name, expected] : {std::pair{"BOB", Reads{"bob/Bank", "bob/Chat", "33"}},
                                         std::pair{"Carol", Reads{"carol/Mail", "33"}}}) {
        user.image.replace(0, std::string(name).size(), name);
        m_view.close();
        ASSERT_EQ(m_view.orderFromStart(kKeyService), kOk);
        ASSERT_EQ(m_view.setFilter("UPPER(P_:User) = UPPER(U_:Name)"), kOk);
        ASSERT_EQ(m_view.open(), kOk);
        EXPECT_EQ(read(true, static_cast<int>(expected.size())), expected) << name;
        user.image.assign(80, ' ');
    }
}

}  // namespace
}  // namespace rt
