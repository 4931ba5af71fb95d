// A table against a plain model: random additions, changes and removals, many of them
// refused with 40, and after each batch every row and memo compared with the model, the
// key entries and the file checked, and the file reopened.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <random>

#include "storage/positioning.h"
#include "storage/table.h"
#include "storage/table_catalog.h"
#include "tests/support/declaration_builders.h"
#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::field;
using test::key;
using test::memo;

// USER 8, SERVICE 8, LOGIN 8; memos NOTES (text, 900) and DATA (blob, 700).
// Keys: 0 USER+SERVICE unique and case-insensitive; 1 LOGIN+USER unique; 2 SERVICE with
// duplicates; 3 LOGIN optional with duplicates.
TableDescriptors modelDescriptors() {
    Declaration d;
    d.fields = {field("RECORD", 0, 0, 22, 24), field("USER", 1, 0, 18, 8),
                field("SERVICE", 1, 8, 18, 8), field("LOGIN", 1, 16, 18, 8)};
    d.memos = {memo("NOTES", 900), memo("DATA", 700, kMemoBlob)};
    d.keys = {key("KEY0", kKeyNoCase, {{0, false}, {1, false}}),
              key("KEY1", 0, {{2, false}, {0, false}}), key("KEY2", kKeyDuplicates, {{1, false}}),
              key("KEY3", kKeyDuplicates | kKeyOptional, {{2, true}})};
    TableDescriptors descriptors;
    EXPECT_EQ(buildDescriptors(d, descriptors), kOk);
    return descriptors;
}

struct ModelRow {
    std::string user, service, login;
    Row row;
};

class TableModel {
public:
    explicit TableModel(std::uint32_t seed) : m_random(seed) {}

    ModelRow randomRow() {
        ModelRow r;
        r.user = pick({"ann", "ANN", "bob", "cid"});
        r.service = pick({"mail", "Mail", "bank", "shop", "news"});
        r.login = pick({"", "", "x", "y", "z", "w"});
        r.row.image = padded(r.user, 8) + padded(r.service, 8) + padded(r.login, 8);
        std::string notes(m_random() % 3 == 0 ? 0 : m_random() % 900, ' ');
        for (char& c : notes)
            c = static_cast<char>('a' + m_random() % 3);
        std::string data(m_random() % 2 == 0 ? 0 : m_random() % 700, '\0');
        for (char& c : data)
            c = static_cast<char>(m_random() % 256);
        r.row.memos = {padded(notes, 900), data};
        return r;
    }

    // Whether `candidate` clashes with a row other than `own` in a unique key.
    bool clashes(const ModelRow& candidate, std::optional<std::uint32_t> own) const {
        return std::any_of(m_rows.begin(), m_rows.end(), [&](const auto& entry) {
            const ModelRow& other = entry.second;
            if (own == entry.first) return false;
            const bool sameUserService = lower(other.user) == lower(candidate.user) &&
                                         lower(other.service) == lower(candidate.service);
            const bool sameLoginUser =
                other.login == candidate.login && other.user == candidate.user;
            return sameUserService || sameLoginUser;
        });
    }

    // The order of each key as the model sees it: rows by their key value, then by record
    // number. Key 3 leaves out rows without a login and sorts the login descending.
    using Ordered = std::vector<std::pair<std::string, std::uint32_t>>;
    Ordered order(int key) const {
        Ordered ordered;
        for (const auto& [record, r] : m_rows) {
            const std::string user = padded(r.user, 8);
            const std::string service = padded(r.service, 8);
            const std::string login = padded(r.login, 8);
            switch (key) {
                case 0:
                    ordered.emplace_back(lower(user) + lower(service), record);
                    break;
                case 1:
                    ordered.emplace_back(login + user, record);
                    break;
                case 2:
                    ordered.emplace_back(service, record);
                    break;
                default:
                    if (!r.login.empty()) ordered.emplace_back(inverted(login), record);
            }
        }
        std::sort(ordered.begin(), ordered.end());
        return ordered;
    }

    std::mt19937& random() { return m_random; }
    std::map<std::uint32_t, ModelRow>& rows() { return m_rows; }

private:
    static std::string padded(std::string text, std::size_t size) {
        text.resize(size, ' ');
        return text;
    }
    static std::string inverted(std::string text) {
        for (char& c : text)
            c = static_cast<char>(~c);
        return text;
    }
    static std::string lower(std::string text) {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    std::string pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + m_random() % choices.size());
    }

    std::mt19937 m_random;
    std::map<std::uint32_t, ModelRow> m_rows;
};

class TableModelTest : public ::testing::TestWithParam<std::uint32_t> {
protected:
    void open() {
        m_table.reset();
        ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
        ASSERT_EQ(Table::open(*m_store, "MODEL", m_descriptors, m_table), kOk);
    }

    // Every row and memo as the model holds them, the counts, the entries and the file.
    void expectModel(TableModel& model) {
        std::uint32_t count = 0;
        ASSERT_EQ(m_table->rowCount(count), kOk);
        EXPECT_EQ(count, model.rows().size());
        for (const auto& [record, expected] : model.rows()) {
            Row row;
            ASSERT_EQ(m_table->read(record, row), kOk) << record;
            ASSERT_EQ(row, expected.row) << "row " << record;
        }
        std::vector<std::string> problems;
        ASSERT_EQ(verifyTables(*m_store, problems), kOk);
        EXPECT_TRUE(problems.empty()) << problems.front();
        ASSERT_EQ(m_store->endOperation(), kOk);
        EXPECT_TRUE(test::fileVerifies(m_disk, kPath));
    }

    // Walks every key from its start and end, and from the value of a random row in both
    // directions, comparing the records read with the model's order.
    void expectKeyWalks(TableModel& model) {
        Sequence sequence(*m_store, *m_table);
        for (int key = 0; key < 4; ++key) {
            const auto keyNumber = static_cast<std::uint8_t>(key);
            const TableModel::Ordered expected = model.order(key);
            std::vector<std::uint32_t> forwards;
            for (const auto& entry : expected)
                forwards.push_back(entry.second);
            const std::vector<std::uint32_t> backwards(forwards.rbegin(), forwards.rend());
            sequence.startOfKey(keyNumber);
            EXPECT_EQ(walk(sequence, Direction::Forward), forwards) << "key " << key;
            sequence.startOfKey(keyNumber);
            EXPECT_EQ(walk(sequence, Direction::Backward), backwards) << "key " << key;

            if (expected.empty()) continue;
            const std::size_t at = model.random()() % expected.size();
            const std::uint32_t from = expected[at].second;
            const Row buffer = model.rows().at(from).row;
            const std::string& value = expected[at].first;
            std::vector<std::uint32_t> after, before;
            for (const auto& [v, record] : expected) {
                if (v >= value) after.push_back(record);
            }
            for (auto it = expected.rbegin(); it != expected.rend(); ++it) {
                if (it->first <= value) before.push_back(it->second);
            }
            sequence.startAtKeyValue(keyNumber, buffer);
            EXPECT_EQ(walk(sequence, Direction::Forward), after)
                << "key " << key << " from " << from;
            sequence.startAtKeyValue(keyNumber, buffer);
            EXPECT_EQ(walk(sequence, Direction::Backward), before)
                << "key " << key << " from " << from;
        }
        ASSERT_EQ(m_store->endOperation(), kOk);
    }

    static std::vector<std::uint32_t> walk(Sequence& sequence, Direction direction) {
        std::vector<std::uint32_t> records;
        Row row;
        while ((direction == Direction::Forward ? sequence.next(row, false)
                                                : sequence.previous(row, false)) == kOk) {
            records.push_back(*sequence.currentRecord());
        }
        return records;
    }

    const std::string kPath = "MODEL.VTX";
    test::MemoryDisk m_disk;
    TableDescriptors m_descriptors = modelDescriptors();
    std::unique_ptr<Store> m_store;
    std::unique_ptr<Table> m_table;
};

TEST_P(TableModelTest, RandomChangesKeepTheTableEqualToTheModel) {
    ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
    ASSERT_EQ(Table::create(*m_store, "MODEL", m_descriptors), kOk);
    ASSERT_EQ(m_store->endOperation(), kOk);
    open();

    TableModel model(GetParam());
    int refusals = 0;
    for (int batch = 0; batch < 12; ++batch) {
        for (int step = 0; step < 150; ++step) {
            const auto choice = model.random()() % 10;
            ModelRow candidate = model.randomRow();
            auto& rows = model.rows();
            if (choice < 5 || rows.empty()) {
                std::uint32_t record = 0;
                const ErrorCode error = m_table->add(candidate.row, record);
                const bool clash = model.clashes(candidate, std::nullopt);
                ASSERT_EQ(error, clash ? kCreatesDuplicateKey : kOk) << "add, step " << step;
                if (!clash) rows[record] = candidate;
                refusals += clash;
            } else {
                auto it = rows.begin();
                std::advance(it, model.random()() % rows.size());
                if (choice < 8) {
                    const ErrorCode error = m_table->write(it->first, candidate.row);
                    const bool clash = model.clashes(candidate, it->first);
                    ASSERT_EQ(error, clash ? kCreatesDuplicateKey : kOk) << "write, step " << step;
                    if (!clash) it->second = candidate;
                    refusals += clash;
                } else {
                    ASSERT_EQ(m_table->remove(it->first), kOk);
                    rows.erase(it);
                }
            }
            ASSERT_EQ(m_store->endOperation(), kOk);
        }
        expectModel(model);
        expectKeyWalks(model);
        if (batch % 3 == 2) open();
    }
    EXPECT_GE(refusals, 40) << "the alphabets make clashes common";
}

INSTANTIATE_TEST_SUITE_P(Seeds, TableModelTest, ::testing::Values(1u, 2u, 3u));

}  // namespace
}  // namespace vtx
