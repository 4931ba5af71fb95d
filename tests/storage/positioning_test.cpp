// Sequences over a table: walks from every start form against orders computed from a model
// of the rows, the edges of the tables and keys, key entries whose rows are gone, skips,
// end tests, direct reads and saved positions.
#include "storage/positioning.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <tuple>

#include "tests/support/declaration_builders.h"
#include "tests/support/store_fixture.h"
#include "text/ascii.h"

namespace vtx {
namespace {

using test::field;
using test::key;
using test::memo;

using test::kGroupType;
using test::kLongType;
using test::kStringType;

// Checks sequential and direct reads through a Sequence against a plain list of rows. The fixture
// opens a store on a memory disk, creates one table and makes every change both there and in
// m_rows; expectedWalk then sorts and cuts that list to say which names a walk must read. A test
// picks a start form first, then reads, skips or asks for the end, and a failed read ends the
// sequence until the next start. Two states are kept apart throughout: the place of the sequence,
// and the current row that saved positions are taken from. Rows are told apart by name, which no
// two rows share.
constexpr std::size_t kNameSize = 10;
constexpr std::size_t kNotesSize = 100;

// Fields: Name 10 (string), Group (long). Memo: Notes. Keys: 0 Name without duplicates;
// 1 Group with duplicates; 2 a dynamic index.
Declaration rowDeclaration() {
    Declaration d;
    // The group entry spans the whole 14-byte record: ten bytes of name, then a four-byte long at
    // offset 10. The helper buffer() writes its bytes in this layout.
    d.fields = {field("RECORD", 0, 0, kGroupType, 14), field("NAME", 1, 0, kStringType, 10),
                field("GROUP", 1, 10, kLongType, 4)};
    MemoDeclaration notes;
    notes.name = "NOTES";
    notes.size = kNotesSize;
    d.memos = {notes};
    // The place in this list is the key number, so the order must agree with kNameKey, kGroupKey
    // and kDynamicKey. The dynamic key starts without components and gets its order when a test
    // builds it.
    d.keys = {key("KEYNAME", 0, {{0, false}}), key("KEYGROUP", kKeyDuplicates, {{1, false}}),
              key("KEYDYNAMIC", kKeyDuplicates | kKeyStatic | kKeyDynamic, {})};
    return d;
}

constexpr std::uint8_t kNameKey = 0;
constexpr std::uint8_t kGroupKey = 1;
constexpr std::uint8_t kDynamicKey = 2;

std::string padded(std::string text, std::size_t size) {
    // Pads short text with spaces and also cuts longer text, so the result has exactly the given
    // size.
    text.resize(size, ' ');
    return text;
}

// A record buffer: the notes repeat the name, so that a test sees whether memos came along.
Row buffer(const std::string& name, std::int32_t group = 0) {
    Row row;
    row.image = padded(name, kNameSize);
    // Stores the group with its low byte first, so group 2 becomes 02 00 00 00.
    for (int i = 0; i < 4; ++i)
        row.image += static_cast<char>((group >> (8 * i)) & 0xFF);
    row.memos = {padded(name, kNotesSize)};
    return row;
}

// Removes the padding, so that names read from the table compare equal to the short names in the
// model.
std::string nameOf(const Row& row) {
    return std::string(txt::trimmedRight(std::string_view(row.image).substr(0, kNameSize)));
}

struct ModelRow {
    std::uint32_t record;
    std::string name;
    std::int32_t group;
};

// A row's place in an order; parts an order does not use stay empty.
using SortKey = std::tuple<std::int32_t, std::string, std::uint32_t>;
using Order = SortKey (*)(const ModelRow&);

SortKey inRecordOrder(const ModelRow& r) {
    return {0, "", r.record};
}
// Leaves the record number out, because names are unique and a start by name has none to compare
// with.
SortKey inNameOrder(const ModelRow& r) {
    return {0, r.name, 0};
}
// Rows with the same group follow each other by record number, which gives delta, echo, bravo for
// group 2.
SortKey inGroupOrder(const ModelRow& r) {
    return {r.group, "", r.record};
}

// Bounds that no model row passes in any of the three orders. The string compares bytes as
// unsigned, so "\xFF" comes after every name used here.
const SortKey kLowest{INT32_MIN, "", 0};
const SortKey kHighest{INT32_MAX, "\xFF", UINT32_MAX};

// The names a walk reads in an order: forwards from the first row at or after `from`,
// backwards from the last row at or before it.
std::vector<std::string> expectedWalk(std::vector<ModelRow> rows, Order order, const SortKey& from,
                                      Direction direction) {
    // Sorts first and filters afterwards, so from need not belong to a row. For the name "c" a
    // forward walk begins at charlie and a backward walk at bravo.
    std::sort(rows.begin(), rows.end(),
              [&](const ModelRow& a, const ModelRow& b) { return order(a) < order(b); });
    if (direction == Direction::Backward) std::reverse(rows.begin(), rows.end());
    std::vector<std::string> names;
    for (const ModelRow& row : rows) {
        // The start is included in both directions, as the first read after a start may return the
        // very row it names.
        const bool onward =
            direction == Direction::Forward ? order(row) >= from : order(row) <= from;
        if (onward) names.push_back(row.name);
    }
    return names;
}

using Rows = std::vector<std::pair<std::string, std::int32_t>>;

// Record order, name order and group order all differ; a removed row leaves a gap in the
// record numbers after alpha, and group 2 is shared by three rows.
const Rows kRows = {{"delta", 2}, {"alpha", 1},   {"golf", 4},
                    {"echo", 2},  {"charlie", 3}, {"bravo", 2}};
const char* const kRemoved = "golf";

class PositioningTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The descriptors come first, since both creating and opening the table use them. The
        // table is created, the operation is ended, and then the table is opened, so the tests
        // work on an opened table.
        ASSERT_EQ(buildDescriptors(rowDeclaration(), m_descriptors), kOk);
        ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
        ASSERT_EQ(Table::create(*m_store, "ROWS", m_descriptors), kOk);
        ASSERT_EQ(m_store->endOperation(), kOk);
        ASSERT_EQ(Table::open(*m_store, "ROWS", m_descriptors, m_table), kOk);
        // A new sequence has no place yet: reads fail with error 33 until a start form is called.
        m_sequence = std::make_unique<Sequence>(*m_store, *m_table);
    }

    std::uint32_t add(const std::string& name, std::int32_t group) {
        std::uint32_t record = 0;
        EXPECT_EQ(m_table->add(buffer(name, group), record), kOk);
        // Each change is an operation of its own, so that later reads see a finished change.
        EXPECT_EQ(m_store->endOperation(), kOk);
        // The model grows in the order of adding, so its front is the first row and the row added
        // last is at the back.
        m_rows.push_back({record, name, group});
        return record;
    }

    void remove(const std::string& name) {
        const auto row = std::find_if(m_rows.begin(), m_rows.end(),
                                      [&](const ModelRow& r) { return r.name == name; });
        // The name must belong to a model row, because its record number is taken from the row
        // found there.
        ASSERT_EQ(m_table->remove(row->record), kOk);
        ASSERT_EQ(m_store->endOperation(), kOk);
        m_rows.erase(row);
    }

    // Adds kRows and removes kRemoved again.
    void addRows() {
        for (const auto& [name, group] : kRows)
            add(name, group);
        // The number has to be noted before the removal, as recordOf knows only rows still in the
        // model.
        m_gap = recordOf(kRemoved);
        remove(kRemoved);
    }

    std::uint32_t recordOf(const std::string& name) const {
        for (const ModelRow& row : m_rows)
            if (row.name == name) return row.record;
        ADD_FAILURE() << "no row " << name;
        // No row of these tests has number 0; the failure is reported above, and the value just
        // lets the test run on.
        return 0;
    }

    // Removes a row's data record and nothing else, as another process's removal looks
    // to a table whose key entries were read before it.
    void removeDataRecordOnly(const std::string& name) {
        // This goes past the table straight to the store, so the write has to be opened here.
        ASSERT_EQ(m_store->beginWrite(), kOk);
        ASSERT_EQ(m_store->remove(dataRecordKey(m_table->number(), recordOf(name))), kOk);
        ASSERT_EQ(m_store->endOperation(), kOk);
        // The model loses the row although its key entries stay in the store. Expected walks then
        // leave the row out, and a read that stops at such an entry shows up as a difference.
        std::erase_if(m_rows, [&](const ModelRow& r) { return r.name == name; });
    }

    // The names of the rows read in that direction until a read fails; the failure must be 33.
    std::vector<std::string> walk(Direction direction) {
        // The failed read that ends the loop also ends the sequence, so a test needs a new start
        // before it can read again.
        std::vector<std::string> names;
        Row row;
        ErrorCode error = kOk;
        while ((error = direction == Direction::Forward ? m_sequence->next(row)
                                                        : m_sequence->previous(row)) == kOk)
            names.push_back(nameOf(row));
        EXPECT_EQ(error, kRecordNotAvailable);
        return names;
    }

    std::string read(Direction direction) {
        Row row;
        const ErrorCode error =
            direction == Direction::Forward ? m_sequence->next(row) : m_sequence->previous(row);
        // Turns a failure into text such as "error 33", so one comparison covers both the row and
        // the error.
        return error == kOk ? nameOf(row) : "error " + std::to_string(error);
    }

    // Needs a current row; without one the call fails and the check here reports it.
    std::string keyPosition(std::uint8_t key) {
        std::string position;
        EXPECT_EQ(m_sequence->keyPosition(key, position), kOk);
        return position;
    }

    const std::string kPath = "ROWS.VTX";
    test::MemoryDisk m_disk;
    TableDescriptors m_descriptors;
    // Members are destroyed in reverse order, so the sequence goes before the table and the table
    // before the store they were made from. Keep this order when adding members.
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Table> m_table;
    std::unique_ptr<Sequence> m_sequence;
    std::vector<ModelRow> m_rows;
    std::uint32_t m_gap = 0;
};

// --- Walks from every start form -----------------------------------------------------

TEST_F(PositioningTest, EveryStartFormWalksBothWaysInItsOrder) {
    addRows();
    const std::uint32_t alpha = recordOf("alpha"), echo = recordOf("echo");
    const std::uint32_t charlie = recordOf("charlie"), bravo = recordOf("bravo");
    // The row a start at a name no row has finds first, in each direction.
    const auto foundByName = [&](const std::string& name, Direction direction) {
        // For "c" this gives charlie forwards and bravo backwards. The list must not be empty, so
        // the name needs a row on the side being walked to.
        return recordOf(expectedWalk(m_rows, inNameOrder, {0, name, 0}, direction).front());
    };
    const std::optional<std::uint8_t> recordOrder;

    // Each case gives the start once and a model bound for each direction, because a value between
    // rows or one shared by several rows leads to different first rows. An empty orderKey stands
    // for record order.
    struct Case {
        std::string label;
        std::function<void(Sequence&)> start;
        Order order;
        SortKey forwardFrom;
        SortKey backwardFrom;
        std::optional<std::uint8_t> orderKey;
    };
    // Group 2 shows why the bounds differ: forwards the walk enters at delta, the first of the
    // three, and backwards at bravo, the last. For the removed row it enters at echo or at alpha,
    // its neighbours in record order. In the name key, which has no duplicates, the record number
    // given beside the value has no effect, so delta with bravo's number still starts at delta.
    const Case cases[] = {
        {"start of table", [](Sequence& s) { s.startOfTable(); }, inRecordOrder, kLowest, kHighest,
         recordOrder},
        {"record number",
         [&](Sequence& s) { s.startAtRecord(alpha); },
         inRecordOrder,
         {0, "", alpha},
         {0, "", alpha},
         recordOrder},
        {"record number of a removed row",
         [&](Sequence& s) { s.startAtRecord(m_gap); },
         inRecordOrder,
         {0, "", m_gap},
         {0, "", m_gap},
         recordOrder},
        {"record number 0", [](Sequence& s) { s.startAtRecord(0); }, inRecordOrder, kLowest,
         kHighest, recordOrder},
        {"saved record position",
         [&](Sequence& s) { ASSERT_EQ(s.startAtRecordPosition(encodeNumber(echo)), kOk); },
         inRecordOrder,
         {0, "", echo},
         {0, "", echo},
         recordOrder},
        {"key value then record order",
         [](Sequence& s) { s.startAtKeyValueThenRecordOrder(kNameKey, buffer("charlie")); },
         inRecordOrder,
         {0, "", charlie},
         {0, "", charlie},
         recordOrder},
        {"key value no row has then record order",
         [](Sequence& s) { s.startAtKeyValueThenRecordOrder(kNameKey, buffer("c")); },
         inRecordOrder,
         {0, "", foundByName("c", Direction::Forward)},
         {0, "", foundByName("c", Direction::Backward)},
         recordOrder},
        {"start of key", [](Sequence& s) { s.startOfKey(kNameKey); }, inNameOrder, kLowest,
         kHighest, kNameKey},
        {"start of key with duplicates", [](Sequence& s) { s.startOfKey(kGroupKey); }, inGroupOrder,
         kLowest, kHighest, kGroupKey},
        {"key value",
         [](Sequence& s) { s.startAtKeyValue(kNameKey, buffer("charlie")); },
         inNameOrder,
         {0, "charlie", 0},
         {0, "charlie", 0},
         kNameKey},
        {"key value no row has",
         [](Sequence& s) { s.startAtKeyValue(kNameKey, buffer("c")); },
         inNameOrder,
         {0, "c", 0},
         {0, "c", 0},
         kNameKey},
        {"key value shared by three rows",
         [](Sequence& s) { s.startAtKeyValue(kGroupKey, buffer("", 2)); },
         inGroupOrder,
         {2, "", 0},
         {2, "", UINT32_MAX},
         kGroupKey},
        {"key value and record number",
         [&](Sequence& s) { s.startAtKeyValueAndRecord(kGroupKey, buffer("", 2), echo); },
         inGroupOrder,
         {2, "", echo},
         {2, "", echo},
         kGroupKey},
        {"key value and record number, key without duplicates",
         [&](Sequence& s) { s.startAtKeyValueAndRecord(kNameKey, buffer("delta"), bravo); },
         inNameOrder,
         {0, "delta", 0},
         {0, "delta", 0},
         kNameKey},
        {"saved key position",
         [&](Sequence& s) {
             Row row;
             // A key position can be taken only from a current row, so bravo is read directly
             // first.
             ASSERT_EQ(s.getByRecordNumber(bravo, row), kOk);
             std::string position;
             ASSERT_EQ(s.keyPosition(kGroupKey, position), kOk);
             ASSERT_EQ(s.startAtKeyPosition(kGroupKey, position), kOk);
         },
         inGroupOrder,
         {2, "", bravo},
         {2, "", bravo},
         kGroupKey},
        {"record number in key order",
         [&](Sequence& s) { s.startAtRecordInKey(kGroupKey, echo); },
         inGroupOrder,
         {2, "", echo},
         {2, "", echo},
         kGroupKey},
        {"record number 0 in key order", [](Sequence& s) { s.startAtRecordInKey(kNameKey, 0); },
         inNameOrder, kLowest, kHighest, kNameKey},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.start(*m_sequence);
        // Asked before any read: the forms that find a key value and then go on in record order
        // must already answer with record order here.
        EXPECT_EQ(m_sequence->orderKey(), c.orderKey);
        EXPECT_EQ(walk(Direction::Forward),
                  expectedWalk(m_rows, c.order, c.forwardFrom, Direction::Forward));
        // The forward walk ran off the end and finished the sequence, so the backward walk needs a
        // start of its own.
        c.start(*m_sequence);
        EXPECT_EQ(walk(Direction::Backward),
                  expectedWalk(m_rows, c.order, c.backwardFrom, Direction::Backward));
    }
}

TEST_F(PositioningTest, StartsPastTheRowsReadTheLastRow) {
    addRows();
    const std::uint32_t first = m_rows.front().record, last = recordOf("bravo");
    // Record 1 must lie before the first row, or the case that starts there would simply find that
    // row.
    ASSERT_GT(first, 1u);
    struct Case {
        std::string label;
        std::function<void(Sequence&)> start;
        Direction direction;
        std::vector<std::string> names;
    };
    // A start with no row at or after it falls back to the last row of its order. Forwards that
    // gives one row and then the end; backwards it gives the whole order. Last in record order is
    // bravo, last in name order is echo.
    const Case cases[] = {
        {"beyond the last row, next",
         [&](Sequence& s) { s.startAtRecord(last + 10); },
         Direction::Forward,
         {"bravo"}},
        {"beyond the last row, previous",
         [&](Sequence& s) { s.startAtRecord(last + 10); },
         Direction::Backward,
         {"bravo", "charlie", "echo", "alpha", "delta"}},
        // Nothing precedes it either: the last row of the table.
        {"before the first row, previous",
         [](Sequence& s) { s.startAtRecord(1); },
         Direction::Backward,
         {"bravo", "charlie", "echo", "alpha", "delta"}},
        {"beyond the last row in key order, next",
         [&](Sequence& s) { s.startAtRecordInKey(kNameKey, last + 10); },
         Direction::Forward,
         {"echo"}},
        {"beyond the last row in key order, previous",
         [&](Sequence& s) { s.startAtRecordInKey(kNameKey, last + 10); },
         Direction::Backward,
         {"echo", "delta", "charlie", "bravo", "alpha"}},
        {"start of key, previous",
         [](Sequence& s) { s.startOfKey(kGroupKey); },
         Direction::Backward,
         {"charlie", "bravo", "echo", "delta", "alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.start(*m_sequence);
        EXPECT_EQ(walk(c.direction), c.names);
    }
}

TEST_F(PositioningTest, AnEmptyTableHasNoRowInEitherDirection) {
    // The end test succeeds and answers true, while a read fails with 33. Both hold for record
    // order and for a key without entries.
    for (const Direction direction : {Direction::Forward, Direction::Backward}) {
        m_sequence->startOfTable();
        bool end = false;
        ASSERT_EQ(m_sequence->atEnd(direction, end), kOk);
        EXPECT_TRUE(end);
        m_sequence->startAtRecord(5);
        EXPECT_EQ(read(direction), "error 33");
        m_sequence->startOfKey(kGroupKey);
        EXPECT_EQ(read(direction), "error 33");
    }
}

// --- Key entries whose rows are gone -------------------------------------------------

TEST_F(PositioningTest, EntriesWhoseRowIsGoneArePassedOver) {
    addRows();
    removeDataRecordOnly("charlie");
    // In name order delta follows charlie, so it is the row a forward read lands on once charlie's
    // data is gone.
    const std::uint32_t delta = recordOf("delta");

    m_sequence->startOfKey(kNameKey);
    EXPECT_EQ(walk(Direction::Forward),
              expectedWalk(m_rows, inNameOrder, kLowest, Direction::Forward));
    m_sequence->startOfKey(kGroupKey);
    EXPECT_EQ(walk(Direction::Backward),
              expectedWalk(m_rows, inGroupOrder, kHighest, Direction::Backward));

    // From a start form too, and the first read's change to record order still holds.
    m_sequence->startAtKeyValue(kNameKey, buffer("charlie"));
    EXPECT_EQ(read(Direction::Forward), "delta");
    m_sequence->startAtKeyValue(kNameKey, buffer("charlie"));
    EXPECT_EQ(read(Direction::Backward), "bravo");
    // The key value leads to delta, and from there the walk goes on by record number: delta,
    // alpha, echo, bravo.
    m_sequence->startAtKeyValueThenRecordOrder(kNameKey, buffer("charlie"));
    EXPECT_EQ(walk(Direction::Forward),
              expectedWalk(m_rows, inRecordOrder, {0, "", delta}, Direction::Forward));

    // A skip counts rows, not entries.
    m_sequence->startOfKey(kNameKey);
    // The three rows passed are alpha, bravo and delta. Counting charlie's entry as well would
    // stop one row early and read delta next.
    ASSERT_EQ(m_sequence->skip(3), kOk);
    EXPECT_EQ(read(Direction::Forward), "echo");

    Row row = buffer("charlie");
    // The entry for charlie is still in the key, but it leads to no row, so the answer is the same
    // as for a value that was never there.
    EXPECT_EQ(m_sequence->getByKey(kNameKey, row), kRecordNotFound);
}

// --- Skip and the end tests ----------------------------------------------------------

TEST_F(PositioningTest, SkippingPastTheEndEndsQuietly) {
    add("one", 1);
    add("two", 2);
    add("three", 3);
    m_sequence->startOfTable();
    // Five steps over three rows still return kOk; the shortage shows in the next read.
    EXPECT_EQ(m_sequence->skip(5), kOk);
    EXPECT_EQ(read(Direction::Forward), "error 33");
    EXPECT_EQ(read(Direction::Forward), "error 33") << "the sequence is over";

    // The skip stands on the last row it reached.
    m_sequence->startOfTable();
    ASSERT_EQ(m_sequence->skip(5), kOk);
    // The skip stopped on three, so the row before it is two. Skipping back from two by five then
    // stops on one, and reading forwards gives two again.
    EXPECT_EQ(read(Direction::Backward), "two");
    ASSERT_EQ(m_sequence->skip(-5), kOk);
    EXPECT_EQ(read(Direction::Forward), "two");
}

TEST_F(PositioningTest, SkippingMovesOverRowsWithoutMakingOneCurrent) {
    addRows();
    struct Case {
        std::function<void(Sequence&)> start;
        std::int32_t count;
        std::string next;
        std::string previous;
    };
    // A skip stands on the last row it passed, and the next read starts from there. Two from the
    // start of the name key pass alpha and bravo, so charlie follows and alpha precedes. Minus two
    // passes echo and delta, with charlie before and echo after. Zero leaves the start as it was,
    // so a backward read still gives the last row, echo.
    const Case cases[] = {
        {[](Sequence& s) { s.startOfKey(kNameKey); }, 2, "charlie", "alpha"},
        {[](Sequence& s) { s.startOfKey(kNameKey); }, -2, "echo", "charlie"},
        {[](Sequence& s) { s.startOfKey(kNameKey); }, 0, "alpha", "echo"},
        {[](Sequence& s) { s.startAtKeyValue(kGroupKey, buffer("", 2)); }, 2, "bravo", "delta"},
        // The first step of a form that changes order changes it for the skip as well.
        {[](Sequence& s) { s.startAtKeyValueThenRecordOrder(kNameKey, buffer("alpha")); }, 1,
         "echo", "delta"},
        {[&](Sequence& s) { s.startAtRecordInKey(kNameKey, recordOf("bravo")); }, 1, "charlie",
         "alpha"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        for (const Direction direction : {Direction::Forward, Direction::Backward}) {
            c.start(*m_sequence);
            Row row;
            // Makes a row current so that the check after the skip can show it was cleared. The
            // direct read does not move the sequence, so the start form still holds.
            ASSERT_EQ(m_sequence->getByRecordNumber(recordOf("echo"), row), kOk);
            ASSERT_EQ(m_sequence->skip(c.count), kOk);
            EXPECT_EQ(m_sequence->currentRecord(), std::nullopt);
            EXPECT_EQ(read(direction), direction == Direction::Forward ? c.next : c.previous);
        }
    }
}

TEST_F(PositioningTest, AtEndTellsWhetherAReadWouldFindARowWithoutMoving) {
    addRows();
    m_sequence->startOfKey(kNameKey);
    // Set to the opposite of the expected answer, so that a call which leaves it alone is noticed.
    bool end = true;
    ASSERT_EQ(m_sequence->atEnd(Direction::Backward, end), kOk);
    EXPECT_FALSE(end) << "reading backwards from the start of the key reads its last row";
    // Four rows from the start pass alpha, bravo, charlie and delta. Reading echo next proves that
    // the end test did not use up the start or move the place.
    ASSERT_EQ(m_sequence->skip(4), kOk);
    EXPECT_EQ(read(Direction::Forward), "echo");

    ASSERT_EQ(m_sequence->atEnd(Direction::Forward, end), kOk);
    EXPECT_TRUE(end);
    ASSERT_EQ(m_sequence->atEnd(Direction::Backward, end), kOk);
    EXPECT_FALSE(end);
    // Unlike a skip, an end test keeps the current row.
    EXPECT_EQ(m_sequence->currentRecord(), recordOf("echo"));
    EXPECT_EQ(read(Direction::Backward), "delta");

    removeDataRecordOnly("alpha");
    // The place was delta, so one step back stands on charlie and the next read gives bravo.
    // Before bravo there is just alpha's entry, whose row has been removed.
    ASSERT_EQ(m_sequence->skip(-1), kOk);
    EXPECT_EQ(read(Direction::Backward), "bravo");
    ASSERT_EQ(m_sequence->atEnd(Direction::Backward, end), kOk);
    EXPECT_TRUE(end) << "an entry without its row finds no row";
}

// --- Outside a sequence --------------------------------------------------------------

TEST_F(PositioningTest, SequentialReadsNeedASequence) {
    addRows();
    Row row = buffer("unchanged");
    EXPECT_EQ(m_sequence->next(row), kRecordNotAvailable);
    EXPECT_EQ(m_sequence->previous(row), kRecordNotAvailable);
    EXPECT_EQ(m_sequence->skip(1), kRecordNotAvailable);
    // Starts as false, so the check below proves that the failing call set it to true.
    bool end = false;
    EXPECT_EQ(m_sequence->atEnd(Direction::Forward, end), kRecordNotAvailable);
    EXPECT_TRUE(end) << "a failed end test answers at the end";

    m_sequence->startOfKey(kNameKey);
    ASSERT_EQ(m_sequence->skip(4), kOk);
    EXPECT_EQ(read(Direction::Forward), "echo");
    EXPECT_EQ(m_sequence->next(row), kRecordNotAvailable);
    EXPECT_EQ(m_sequence->currentRecord(), std::nullopt) << "a failed read leaves no current row";
    EXPECT_EQ(nameOf(row), "unchanged");
    // Even in the other direction there is nothing to read: after a failed read the sequence does
    // not turn back from its last row.
    EXPECT_EQ(m_sequence->previous(row), kRecordNotAvailable) << "the sequence is over";
    EXPECT_EQ(m_sequence->next(row), kRecordNotAvailable);

    m_sequence->startOfKey(kNameKey);
    EXPECT_EQ(read(Direction::Forward), "alpha");

    // A saved position of only spaces starts no sequence.
    EXPECT_EQ(m_sequence->startAtRecordPosition("    "), kRecordNotFound);
    EXPECT_EQ(m_sequence->next(row), kRecordNotAvailable);
}

// --- Direct reads --------------------------------------------------------------------

TEST_F(PositioningTest, DirectReadsLeaveTheSequenceWhereItIs) {
    addRows();
    m_sequence->startOfTable();
    EXPECT_EQ(read(Direction::Forward), "delta");

    // The buffer supplies the key value and then receives the row, so it has to be filled again
    // before each lookup by key.
    Row row = buffer("", 2);
    ASSERT_EQ(m_sequence->getByKey(kGroupKey, row), kOk);
    EXPECT_EQ(nameOf(row), "delta") << "the first of the duplicates in record order";
    row = buffer("charlie");
    ASSERT_EQ(m_sequence->getByKey(kNameKey, row), kOk);
    // The lookup went in with group 0 and comes back with charlie's group 3, so the whole record
    // was filled and not just the name.
    EXPECT_EQ(row, buffer("charlie", 3)) << "with its memo";
    EXPECT_EQ(m_sequence->currentRecord(), recordOf("charlie"));
    // The last argument leaves the memos out: the buffer then holds bravo's record beside
    // charlie's notes.
    ASSERT_EQ(m_sequence->getByRecordNumber(recordOf("bravo"), row, false), kOk);
    EXPECT_EQ(nameOf(row), "bravo");
    EXPECT_EQ(row.memos, buffer("charlie", 3).memos) << "without memos the buffer's stay";

    // Three direct reads changed the current row, but the sequence still stands on delta, and
    // alpha follows it by record number.
    EXPECT_EQ(read(Direction::Forward), "alpha") << "next goes on from the sequence's row";
}

TEST_F(PositioningTest, FailedDirectReadsLeaveNoCurrentRowAndTheBufferAsItWas) {
    addRows();
    struct Case {
        std::string label;
        std::function<ErrorCode(Sequence&, Row&)> read;
    };
    const Case cases[] = {
        {"value no row has", [](Sequence& s, Row& r) { return s.getByKey(kNameKey, r); }},
        {"removed record number",
         [&](Sequence& s, Row& r) { return s.getByRecordNumber(m_gap, r); }},
        {"removed record position",
         [&](Sequence& s, Row& r) { return s.regetByRecordPosition(encodeNumber(m_gap), r); }},
        {"short record position",
         [](Sequence& s, Row& r) { return s.regetByRecordPosition("\x01\x02", r); }},
        {"key position of spaces",
         [](Sequence& s, Row& r) { return s.regetByKeyPosition(kGroupKey, "        ", r); }},
        {"short key position",
         [&](Sequence& s, Row& r) {
             // The record number alone is four bytes, while a position in the group key has eight:
             // the number and the key value.
             return s.regetByKeyPosition(kGroupKey, encodeNumber(recordOf("echo")), r);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Row row;
        // Each case begins with echo as the current row, so an empty current row afterwards is the
        // work of the failed read.
        ASSERT_EQ(m_sequence->getByRecordNumber(recordOf("echo"), row), kOk);
        row = buffer("nobody");
        EXPECT_EQ(c.read(*m_sequence, row), kRecordNotFound);
        EXPECT_EQ(m_sequence->currentRecord(), std::nullopt);
        EXPECT_EQ(row, buffer("nobody"));
    }
}

// --- Saved positions -----------------------------------------------------------------

TEST_F(PositioningTest, SavedPositionsComeBackToTheirRow) {
    addRows();
    for (const ModelRow& model : m_rows) {
        SCOPED_TRACE(model.name);
        Row row;
        ASSERT_EQ(m_sequence->getByRecordNumber(model.record, row), kOk);
        std::string recordPosition;
        ASSERT_EQ(m_sequence->recordPosition(recordPosition), kOk);
        const std::string byName = keyPosition(kNameKey);
        const std::string byGroup = keyPosition(kGroupKey);

        ASSERT_EQ(recordPosition.size(), 4u);
        // The conversion through an unsigned byte keeps values from 0x80 upwards from turning
        // negative before they are shifted.
        const auto byte = [&](std::size_t i) {
            return std::uint32_t{static_cast<std::uint8_t>(recordPosition[i])};
        };
        // The number is stored with its high byte first, so positions compared as bytes sort in
        // record order.
        EXPECT_EQ(byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3), model.record);
        EXPECT_EQ(byName.substr(0, 4), recordPosition);
        EXPECT_EQ(byName.substr(4), padded(model.name, kNameSize)) << "names weigh themselves";
        EXPECT_EQ(byGroup.size(), 4u + 4u);

        // A position may come back with spaces behind it, as from a longer text field, and must
        // still be understood. Positions that are too short are refused.
        const std::string trailing = "   ";
        ASSERT_EQ(m_sequence->regetByRecordPosition(recordPosition + trailing, row), kOk);
        EXPECT_EQ(row, buffer(model.name, model.group));
        ASSERT_EQ(m_sequence->regetByKeyPosition(kNameKey, byName + trailing, row), kOk);
        EXPECT_EQ(row, buffer(model.name, model.group));
        ASSERT_EQ(m_sequence->regetByKeyPosition(kGroupKey, byGroup, row), kOk);
        EXPECT_EQ(m_sequence->currentRecord(), model.record);

        // A start at a saved position reads the saved row itself first, forwards or backwards, and
        // not its neighbour.
        ASSERT_EQ(m_sequence->startAtRecordPosition(recordPosition), kOk);
        EXPECT_EQ(read(Direction::Forward), model.name);
        ASSERT_EQ(m_sequence->startAtKeyPosition(kGroupKey, byGroup), kOk);
        EXPECT_EQ(read(Direction::Backward), model.name);
    }
}

TEST_F(PositioningTest, AKeyPositionHoldsTheValueAsRead) {
    addRows();
    Row row = buffer("echo");
    ASSERT_EQ(m_sequence->getByKey(kNameKey, row), kOk);
    const std::string position = keyPosition(kNameKey);
    // Changes just the caller's buffer. The position is made from the values kept when the row was
    // read, so it must stay the same.
    row.image.replace(0, kNameSize, padded("zulu", kNameSize));
    EXPECT_EQ(keyPosition(kNameKey), position);

    ASSERT_EQ(m_sequence->regetByKeyPosition(kNameKey, position, row), kOk);
    EXPECT_EQ(nameOf(row), "echo");

    // Once the row is written with another value, its old position no longer finds it.
    const std::uint32_t echo = recordOf("echo");
    ASSERT_EQ(m_table->write(echo, buffer("zulu", 2)), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    EXPECT_EQ(m_sequence->regetByKeyPosition(kNameKey, position, row), kRecordNotFound);
    // An entry of the value that refers to another row does not count either.
    const std::string alphaAtEcho = encodeNumber(echo) + padded("alpha", kNameSize);
    EXPECT_EQ(m_sequence->regetByKeyPosition(kNameKey, alphaAtEcho, row), kRecordNotFound);
}

TEST_F(PositioningTest, AWrittenRowMadeCurrentGivesItsPositions) {
    addRows();
    const std::uint32_t record = add("hotel", 7);
    // Makes a row current without reading it, so the positions come from the number and the buffer
    // handed over here.
    m_sequence->makeCurrent(record, buffer("hotel", 7));
    EXPECT_EQ(keyPosition(kNameKey), encodeNumber(record) + padded("hotel", kNameSize));
    m_sequence->clearCurrent();
    std::string position;
    EXPECT_EQ(m_sequence->recordPosition(position), kRecordNotAvailable);
    EXPECT_EQ(m_sequence->keyPosition(kNameKey, position), kRecordNotAvailable);
}

TEST_F(PositioningTest, ThePositionSurvivesChangesToOtherRows) {
    addRows();
    m_sequence->startOfKey(kNameKey);
    EXPECT_EQ(read(Direction::Forward), "alpha");
    add("able", 1);
    remove("bravo");
    add("baker", 5);
    // Even the row the sequence stands on is removed. The walk goes on from alpha's place in the
    // key: able sorts before it and is not read, while baker was added behind it and is.
    remove("alpha");
    EXPECT_EQ(walk(Direction::Forward),
              (std::vector<std::string>{"baker", "charlie", "delta", "echo"}));
}

// --- Dynamic indexes -----------------------------------------------------------------

TEST_F(PositioningTest, ABuiltDynamicIndexIsWalkedInItsOrder) {
    addRows();
    m_sequence->startOfKey(kDynamicKey);
    EXPECT_EQ(read(Direction::Forward), "error 33") << "not built: no entries";

    ASSERT_EQ(m_table->buildDynamicIndex(kDynamicKey, "-Name", nullptr), kOk);
    m_sequence->startOfKey(kDynamicKey);
    EXPECT_EQ(walk(Direction::Forward),
              (std::vector<std::string>{"echo", "delta", "charlie", "bravo", "alpha"}));
    // In descending order charlie comes before "c", so the first row at or after the start is
    // bravo.
    m_sequence->startAtKeyValue(kDynamicKey, buffer("c"));
    EXPECT_EQ(walk(Direction::Forward), (std::vector<std::string>{"bravo", "alpha"}));

    Row row = buffer("delta");
    ASSERT_EQ(m_sequence->getByKey(kDynamicKey, row), kOk);
    const std::string position = keyPosition(kDynamicKey);
    EXPECT_EQ(position.size(), 4u + kNameSize);
    ASSERT_EQ(m_sequence->regetByKeyPosition(kDynamicKey, position, row), kOk);
    EXPECT_EQ(nameOf(row), "delta");

    removeDataRecordOnly("charlie");
    // The place saved for delta still works after charlie's row is gone; the walk passes over the
    // entry left behind in the dynamic index as it does in the other keys.
    ASSERT_EQ(m_sequence->startAtKeyPosition(kDynamicKey, position), kOk);
    EXPECT_EQ(walk(Direction::Forward), (std::vector<std::string>{"delta", "bravo", "alpha"}));
}

}  // namespace
}  // namespace vtx
