// Trees of several levels emptied down to no records. Every emptied page gives up its
// slot, which moves the last page of its band; index pages empty in turn up to the root,
// so one removal can move a parent that is about to lose its last separator. Removals in
// record order, reverse order and random order, for small and large records, with the file
// checked after every commit and the records compared with a model; then whole tables
// removed from a tree of several levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "storage/store.h"
#include "tests/support/store_fixture.h"
#include "vtx/internal_error.h"

namespace vtx {
namespace {

using test::RecordMap;

const std::string kPath = "DRAIN.VTX";

// Records of one table; long shared key prefixes make separators large, so that a few
// thousand rows need an index of several levels.
struct Shape {
    const char* name;
    int rows;
    std::size_t dataLength;
    int depth;  // levels of the tree the rows make, the leaves included
};

const Shape kShapes[] = {
    {"SmallRecordsThreeLevels", 400, 12, 3},
    {"SmallRecordsFourLevels", 3600, 12, 4},
    {"LargeRecordsThreeLevels", 120, 2500, 3},
    {"LargeRecordsFourLevels", 1400, 2500, 4},
};

enum class Order { Record, Reverse, Random };

struct Params {
    Shape shape;
    Order order;
};

std::string paramName(const testing::TestParamInfo<Params>& info) {
    static const char* const kOrders[] = {"RecordOrder", "ReverseOrder", "RandomOrder"};
    return std::string(info.param.shape.name) + kOrders[static_cast<int>(info.param.order)];
}

void PrintTo(const Params& params, std::ostream* out) {
    *out << paramName({params, 0});
}

std::string tableNumber(char table) {
    return std::string("\0\0\0", 3) + table;
}

std::string rowKey(char table, int row) {
    return tableNumber(table) + std::string(180, 'k') + std::to_string(100000 + row);
}

// Every other row's data compresses, so pages of one level spread over several size
// classes and leaves share bands with index pages.
std::string rowData(std::mt19937& rng, int row, std::size_t length) {
    std::string bytes;
    const std::size_t run = row % 2 == 0 ? 16 : 1;
    while (bytes.size() < length)
        bytes.append(std::min(run, length - bytes.size()), static_cast<char>(rng() & 0xFF));
    return bytes;
}

class TreeDrain : public testing::Test {
protected:
    // A failed consistency check is named in the failure of the operation it fails.
    void SetUp() override {
        m_previousHandler =
            setInternalErrorHandler([this](int number) { m_internalError = number; });
        ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
    }
    void TearDown() override { setInternalErrorHandler(m_previousHandler); }

    // Adds rows of a table, committing every 100 rows.
    void addRows(char table, const Shape& shape) {
        for (int row = 0; row < shape.rows; ++row) {
            if (row % 100 == 0) {
                ASSERT_NO_FATAL_FAILURE(commit());
            }
            ASSERT_NO_FATAL_FAILURE(beginWrite());
            const std::string key = rowKey(table, row);
            const std::string data = rowData(m_rng, row, shape.dataLength);
            ASSERT_EQ(m_store->insert(key, data), kOk);
            m_model[key] = data;
        }
        ASSERT_NO_FATAL_FAILURE(commit());
    }

    void remove(const std::string& key) {
        ASSERT_NO_FATAL_FAILURE(beginWrite());
        ASSERT_EQ(m_store->remove(key), kOk)
            << test::printable(key) << ", internal error " << m_internalError;
        m_model.erase(key);
    }

    void removeTable(char table) {
        ASSERT_NO_FATAL_FAILURE(beginWrite());
        ASSERT_EQ(m_store->removeTable(tableNumber(table)), kOk)
            << "internal error " << m_internalError;
        std::erase_if(m_model,
                      [&](const auto& row) { return row.first.starts_with(tableNumber(table)); });
    }

    void beginWrite() {
        if (m_writing) return;
        ASSERT_EQ(m_store->beginWrite(), kOk);
        m_writing = true;
    }

    // Ends the open write and checks the file as it now stands on disk.
    void commit() {
        if (!m_writing) return;
        m_writing = false;
        ASSERT_EQ(m_store->endOperation(), kOk);
        ASSERT_TRUE(test::fileVerifies(m_disk, kPath));
    }

    int depth() { return test::verifyDiskFile(m_disk, kPath).depth; }

    // The records as the store shows them and as a store opened afresh reads them.
    void expectModel() {
        ASSERT_TRUE(test::holdsRecords(*m_store, m_model));
        ASSERT_EQ(m_store->endOperation(), kOk);
        m_store.reset();
        const FileReport report = test::verifyDiskFile(m_disk, kPath);
        ASSERT_TRUE(report.valid());
        EXPECT_EQ(report.records, m_model.size());
        ASSERT_EQ(test::openStore(m_disk, kPath, m_store), kOk);
        ASSERT_TRUE(test::holdsRecords(*m_store, m_model));
        ASSERT_EQ(m_store->endOperation(), kOk);
    }

    test::MemoryDisk m_disk;
    std::unique_ptr<Store> m_store;
    std::mt19937 m_rng{11};
    RecordMap m_model;
    bool m_writing = false;
    InternalErrorHandler m_previousHandler;
    int m_internalError = 0;
};

class TreeDrainByRow : public TreeDrain, public testing::WithParamInterface<Params> {};

TEST_P(TreeDrainByRow, RemovingEveryRowEmptiesTheTree) {
    const auto& [shape, order] = GetParam();
    ASSERT_NO_FATAL_FAILURE(addRows(1, shape));
    ASSERT_EQ(depth(), shape.depth);

    std::vector<std::string> keys;
    for (const auto& row : m_model)
        keys.push_back(row.first);
    if (order == Order::Reverse) std::reverse(keys.begin(), keys.end());
    if (order == Order::Random) std::shuffle(keys.begin(), keys.end(), m_rng);

    // Commits of one to a few dozen removals: the file is checked after each.
    std::size_t untilCommit = 1;
    for (const std::string& key : keys) {
        ASSERT_NO_FATAL_FAILURE(remove(key));
        if (--untilCommit == 0) {
            ASSERT_NO_FATAL_FAILURE(commit());
            untilCommit = 1 + m_rng() % 40;
        }
    }
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_NO_FATAL_FAILURE(expectModel());

    // The emptied tree keeps its levels and takes rows again.
    ASSERT_NO_FATAL_FAILURE(addRows(2, kShapes[0]));
    ASSERT_NO_FATAL_FAILURE(expectModel());
}

std::vector<Params> allParams() {
    std::vector<Params> params;
    for (const Shape& shape : kShapes) {
        for (const Order order : {Order::Record, Order::Reverse, Order::Random})
            params.push_back({shape, order});
    }
    return params;
}

INSTANTIATE_TEST_SUITE_P(Shapes, TreeDrainByRow, testing::ValuesIn(allParams()), paramName);

// A table removed from a tree of several levels, once alone in the file and once between
// two others that stay.
TEST_F(TreeDrain, RemovingATableOfSeveralLevels) {
    for (const Shape& shape : {kShapes[1], kShapes[3]}) {
        SCOPED_TRACE(shape.name);
        ASSERT_NO_FATAL_FAILURE(addRows(5, shape));
        ASSERT_GE(depth(), shape.depth);
        ASSERT_NO_FATAL_FAILURE(removeTable(5));
        ASSERT_NO_FATAL_FAILURE(commit());
        ASSERT_NO_FATAL_FAILURE(expectModel());
    }

    ASSERT_NO_FATAL_FAILURE(addRows(4, kShapes[0]));
    ASSERT_NO_FATAL_FAILURE(addRows(5, kShapes[3]));
    ASSERT_NO_FATAL_FAILURE(addRows(6, kShapes[0]));
    ASSERT_NO_FATAL_FAILURE(removeTable(5));
    ASSERT_NO_FATAL_FAILURE(commit());
    ASSERT_NO_FATAL_FAILURE(expectModel());
    EXPECT_EQ(m_model.size(), 2u * kShapes[0].rows);
}

}  // namespace
}  // namespace vtx
