// The commits of the crash tests and how they change a store and its model.
#include "tests/storage/crash_workload.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace vtx::test {

void applyToModel(const Commit& commit, RecordMap& model) {
    for (const Change& change : commit.changes) {
        switch (change.kind) {
            case Change::Kind::Insert:
                model[change.key] = change.data;
                break;
            case Change::Kind::Remove:
                model.erase(change.key);
                break;
            case Change::Kind::RemoveTable:
                std::erase_if(
                    model, [&](const auto& entry) { return entry.first.starts_with(change.key); });
                break;
        }
    }
}

void applyToStore(const Commit& commit, Store& store) {
    ASSERT_EQ(store.beginWrite(), kOk);
    for (const Change& change : commit.changes) {
        switch (change.kind) {
            case Change::Kind::Insert:
                ASSERT_EQ(store.insert(change.key, change.data), kOk);
                break;
            case Change::Kind::Remove:
                ASSERT_EQ(store.remove(change.key), kOk);
                break;
            case Change::Kind::RemoveTable:
                ASSERT_EQ(store.removeTable(change.key), kOk);
                break;
        }
    }
}

namespace {

std::string tableNumber(char table) {
    return std::string("\0\0\0", 3) + table;
}

// Long shared prefixes make separators large: a few hundred rows need a two-level index.
std::string rowKey(char table, int row) {
    std::string digits = std::to_string(100000 + row);
    return tableNumber(table) + std::string(180, 'k') + digits;
}

// Builds the commits one after another, keeping the model that each one starts from.
class WorkloadBuilder {
public:
    void begin(std::string name) { m_commits.push_back({std::move(name), {}}); }

    void insertRows(char table, int from, int to, std::size_t dataLength) {
        for (int row = from; row < to; ++row)
            insert(rowKey(table, row), data(dataLength, row % 2 == 0));
    }

    void insert(const std::string& key, std::string data) {
        add({Change::Kind::Insert, key, std::move(data)});
    }
    void remove(const std::string& key) { add({Change::Kind::Remove, key, {}}); }
    void removeTable(char table) { add({Change::Kind::RemoveTable, tableNumber(table), {}}); }
    void removeAll() {
        std::vector<std::string> keys;
        for (const auto& row : m_model)
            keys.push_back(row.first);
        std::shuffle(keys.begin(), keys.end(), m_rng);
        for (const std::string& key : keys)
            remove(key);
    }

    // Random bytes do not compress; runs of one byte do.
    std::string data(std::size_t length, bool compressible) {
        std::string bytes;
        while (bytes.size() < length) {
            const auto byte = static_cast<char>(m_rng() & 0xFF);
            bytes.append(compressible ? std::min<std::size_t>(length - bytes.size(), 12) : 1, byte);
        }
        return bytes;
    }

    const RecordMap& model() const { return m_model; }
    std::vector<Commit> commits() const { return m_commits; }

private:
    void add(Change change) {
        m_commits.back().changes.push_back(std::move(change));
        applyToModel({"", {m_commits.back().changes.back()}}, m_model);
    }

    std::mt19937 m_rng{7};
    std::vector<Commit> m_commits;
    RecordMap m_model;
};

}  // namespace

std::vector<Commit> buildCrashWorkload() {
    WorkloadBuilder w;
    w.begin("first commit of a new file");
    w.insertRows(1, 0, 12, 30);

    w.begin("page splits up to a two-level index");
    w.insertRows(1, 100, 400, 40);
    w.insertRows(2, 0, 40, 40);

    w.begin("records grow: leaves move to bigger size classes");
    for (int row = 100; row < 200; row += 3) {
        w.remove(rowKey(1, row));
        w.insert(rowKey(1, row), w.data(700, false));
    }
    w.insert(rowKey(3, 0), w.data(14000, false));

    w.begin("leaves emptied, first records of leaves removed");
    for (int row = 220; row < 280; ++row)
        w.remove(rowKey(1, row));
    for (int row = 300; row < 400; row += 10)
        w.remove(rowKey(1, row));

    w.begin("most records removed: bands move down");
    int index = 0;
    for (const auto& [key, data] : RecordMap(w.model())) {
        if (key.starts_with(tableNumber(1)) && index++ % 7 != 0) w.remove(key);
    }

    w.begin("a table removed, rows added");
    w.removeTable(2);
    w.insertRows(4, 0, 5, 300);

    w.begin("page splits up to a three-level index");
    w.insertRows(5, 0, 500, 40);

    w.begin("every record removed in random order: index pages empty up to the root");
    w.removeAll();

    w.begin("rows added to the emptied tree");
    w.insertRows(6, 0, 30, 40);
    return w.commits();
}

}  // namespace vtx::test
