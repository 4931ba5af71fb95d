// A page's records in one buffer against a plain list of records: any mix of insertions,
// removals, data rewrites and splits leaves the same records in the same order, also
// across the compactions that removals cause.
#include "storage/page_records.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace vtx {
namespace {

void expectSame(const PageRecords& records, const std::vector<Record>& model) {
    ASSERT_EQ(records.size(), model.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        EXPECT_EQ(records[i].bytes, model[i].bytes) << i;
        EXPECT_EQ(records[i].keyLength, model[i].keyLength) << i;
        EXPECT_EQ(records[i].child, model[i].child) << i;
        EXPECT_EQ(records.key(i), model[i].key()) << i;
    }
}

TEST(PageRecords, KeepTheRecordsOfAnyMixOfChanges) {
    std::mt19937 random(7);
    PageRecords records;
    std::vector<Record> model;
    for (int round = 0; round < 3000; ++round) {
        const auto action = random() % 10;
        if (action < 5 || model.empty()) {
            Record record =
                Record::make("key" + std::to_string(random() % 1000),
                             std::string(random() % 300, static_cast<char>('a' + random() % 26)));
            record.child = static_cast<std::int32_t>(random() % 50);
            const std::size_t at = random() % (model.size() + 1);
            records.insert(at, record.view());
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(at), record);
        } else if (action < 8) {
            const std::size_t at = random() % model.size();
            records.erase(at);
            model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
        } else if (action < 9) {
            const std::size_t at = random() % model.size();
            const std::string data(model[at].data().size(), 'z');
            records.replaceData(at, data);
            model[at].bytes.replace(model[at].keyLength, data.size(), data);
            records.setChild(at, -3);
            model[at].child = -3;
        } else {
            // A split: the tail moves to a page of its own, which then takes insertions.
            const std::size_t from = random() % model.size();
            PageRecords tail;
            records.moveTail(from, tail);
            std::vector<Record> tailModel(model.begin() + static_cast<std::ptrdiff_t>(from),
                                          model.end());
            model.resize(from);
            tail.insert(0, Record::make("first", "x").view());
            tailModel.insert(tailModel.begin(), Record::make("first", "x"));
            expectSame(tail, tailModel);
        }
        expectSame(records, model);
        if (testing::Test::HasFailure()) FAIL() << "after round " << round;
    }
}

TEST(PageRecords, AppendSharingTakesThePrefixOfTheLastRecord) {
    PageRecords records;
    records.appendSharing(0, "abcdef", 3);
    records.appendSharing(4, "XY", 2);  // "abcd" + "XY"
    records.appendSharing(0, "", 0);    // the empty-key record shape
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[1].bytes, "abcdXY");
    EXPECT_EQ(records[1].key(), "ab");
    EXPECT_EQ(records[1].data(), "cdXY");
    EXPECT_EQ(records[2].bytes, "");
}

}  // namespace
}  // namespace vtx
