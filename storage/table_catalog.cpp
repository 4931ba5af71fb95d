// Reading the tables of a file from its own records, and checking them against their
// stored definitions.
#include "storage/table_catalog.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>

#include "storage/definition_stream.h"
#include "storage/key_codec.h"
#include "storage/record_keys.h"

namespace vtx {

namespace {

// Calls visit for every record whose key starts with prefix, in key order.
ErrorCode forEachRecord(Store& store, const std::string& prefix,
                        const std::function<void(const Record&)>& visit) {
    std::optional<Record> record;
    for (std::string at = prefix;;) {
        if (const ErrorCode error = store.next(at, record); error != kOk) return error;
        if (!record || !record->key().starts_with(prefix)) return kOk;
        visit(*record);
        at = std::string(record->key());
    }
}

ErrorCode readDefinition(Store& store, StoredTable& table) {
    std::vector<std::uint8_t> stream;
    std::optional<Record> block;
    for (std::uint16_t number = 0;; ++number) {
        if (const ErrorCode error = store.find(definitionBlockKey(table.number, number), block);
            error != kOk)
            return error;
        if (!block) break;
        stream.insert(stream.end(), block->data().begin(), block->data().end());
    }
    table.definitionReadable = decodeDefinition(stream, table.descriptors);
    return kOk;
}

std::string hexOf(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    for (const char c : bytes) {
        const auto b = static_cast<std::uint8_t>(c);
        text += kDigits[b >> 4];
        text += kDigits[b & 0xF];
    }
    return text;
}

// Checks one table; `say` takes each defect.
class TableCheck {
public:
    TableCheck(Store& store, const StoredTable& table, std::vector<std::string>& problems)
        : m_store(store), m_table(table), m_problems(problems) {}

    ErrorCode run() {
        if (!m_table.definitionReadable) {
            say("its stored definition cannot be read");
            return kOk;
        }
        if (const ErrorCode error = readRows(); error != kOk) return error;
        for (const KeyDescriptor& key : m_table.descriptors.keys) {
            if (const ErrorCode error = checkKey(key); error != kOk) return error;
        }
        return checkMemoChunks();
    }

private:
    void say(const std::string& text) {
        m_problems.push_back("table " + m_table.name + " (" + std::to_string(m_table.number) +
                             "): " + text);
    }

    ErrorCode statistics(std::uint8_t subject, const std::string& what, Statistics& out) {
        std::optional<Record> record;
        if (const ErrorCode error = m_store.find(statisticsKey(m_table.number, subject), record);
            error != kOk)
            return error;
        const auto decoded = record ? decodeStatistics(record->data()) : std::nullopt;
        if (!decoded) say("the statistics record of " + what + " is missing or malformed");
        out = decoded.value_or(Statistics{});
        return kOk;
    }

    ErrorCode readRows() {
        const std::uint32_t length = m_table.descriptors.recordLength;
        const ErrorCode error =
            forEachRecord(m_store, dataRecordPrefix(m_table.number), [&](const Record& row) {
                const auto number = dataRecordNumber(row.key());
                if (!number) return say("data record key " + hexOf(row.key()) + " is malformed");
                if (row.data().size() != length) {
                    say("row " + std::to_string(*number) + " is " +
                        std::to_string(row.data().size()) + " bytes, not " +
                        std::to_string(length));
                }
                m_rows.emplace(*number, std::string(row.data()));
            });
        if (error != kOk) return error;
        Statistics rows;
        if (const ErrorCode e = statistics(kRowStatistics, "the rows", rows); e != kOk) return e;
        if (rows.count != m_rows.size()) {
            say("the rows' statistics count " + std::to_string(rows.count) +
                " rows, the table has " + std::to_string(m_rows.size()));
        }
        return kOk;
    }

    ErrorCode checkKey(const KeyDescriptor& key) {
        const std::string what = "key " + std::to_string(key.number);
        Statistics stats;
        if (const ErrorCode error = statistics(key.number, what, stats); error != kOk) return error;
        std::map<std::string, std::string> present;
        const ErrorCode error =
            forEachRecord(m_store, keyEntryPrefix(m_table.number, key.number),
                          [&](const Record& entry) { present.emplace(entry.key(), entry.data()); });
        if (error != kOk) return error;
        if (stats.count != present.size()) {
            say(what + ": its statistics count " + std::to_string(stats.count) +
                " entries, it has " + std::to_string(present.size()));
        }
        if (stats.buildMark != 0 || key.isDynamic() || key.components.empty()) return kOk;

        for (const auto& [record, image] : m_rows) {
            if (image.size() != m_table.descriptors.recordLength) continue;
            const auto expected = buildKeyEntry(m_table.number, m_table.descriptors, key, image,
                                                record, kDefaultKeyCollation);
            if (!expected) continue;
            const auto found = present.find(expected->key);
            if (found == present.end()) {
                say(what + ": the entry of row " + std::to_string(record) + " is missing");
            } else {
                if (found->second != expected->data) {
                    say(what + ": the entry " + hexOf(found->first) + " points at another row");
                }
                present.erase(found);
            }
        }
        for (const auto& [entry, data] : present) {
            say(what + ": the entry " + hexOf(entry) + " belongs to no row");
        }
        return kOk;
    }

    ErrorCode checkMemoChunks() {
        const std::size_t memoCount = m_table.descriptors.memos.size();
        std::map<std::pair<std::uint32_t, std::uint8_t>, std::uint32_t> nextSequence;
        return forEachRecord(
            m_store, tablePrefix(m_table.number) + static_cast<char>(kKindMemoChunk),
            [&](const Record& chunk) {
                const std::string_view key = chunk.key();
                const auto sequence = memoChunkSequence(key);
                const auto record = decodeNumber(key.substr(5, 4));
                if (!sequence || !record)
                    return say("memo chunk key " + hexOf(key) + " is malformed");
                const auto memo = static_cast<std::uint8_t>(key[9]);
                const std::string where =
                    "memo " + std::to_string(memo) + " of row " + std::to_string(*record);
                if (memo >= memoCount) say(where + ": the table has no such memo");
                if (!m_rows.contains(*record)) say(where + ": the row does not exist");
                std::uint32_t& expected = nextSequence[{*record, memo}];
                if (*sequence != expected) {
                    say(where + ": chunk " + std::to_string(*sequence) + " follows chunk " +
                        std::to_string(static_cast<int>(expected) - 1));
                }
                expected = *sequence + 1u;
            });
    }

    Store& m_store;
    const StoredTable& m_table;
    std::vector<std::string>& m_problems;
    std::map<std::uint32_t, std::string> m_rows;
};

std::uint32_t issueCounter(Store& store) {
    const auto& counter = store.header().issueCounter;
    return *decodeNumber(std::string(counter.begin(), counter.end()));
}

// Every record but the table names and the transaction marker begins with the number of a
// table the file names, issued by its counter. Visits the first record of each table
// number, then skips past that number's records.
ErrorCode checkTableNumbers(Store& store, const std::set<std::uint32_t>& named,
                            std::uint32_t issued, std::vector<std::string>& problems) {
    std::optional<Record> record;
    if (const ErrorCode error = store.next("", record); error != kOk) return error;
    while (record) {
        const std::string_view key = record->key();
        const auto kind = static_cast<std::uint8_t>(key.front());
        if (kind == kKindTableName || kind == kKindTransactionMarker) return kOk;
        const auto number = decodeNumber(key.substr(0, std::min(key.size(), kNumberSize)));
        if (!number) {
            problems.push_back("record key " + hexOf(key) + " is too short to name a table");
            if (const ErrorCode error = store.next(key, record); error != kOk) return error;
            continue;
        }
        if (!named.contains(*number)) {
            problems.push_back("the records of table number " + std::to_string(*number) +
                               " belong to no named table");
        }
        if (*number > issued) {
            problems.push_back("table number " + std::to_string(*number) +
                               " lies above the issue counter " + std::to_string(issued));
        }
        if (*number == std::numeric_limits<std::uint32_t>::max()) return kOk;
        if (const ErrorCode error = store.atOrAfter(encodeNumber(*number + 1), record);
            error != kOk)
            return error;
    }
    return kOk;
}

}  // namespace

ErrorCode listTables(Store& store, std::vector<StoredTable>& tables) {
    tables.clear();
    const std::string prefix(1, static_cast<char>(kKindTableName));
    std::vector<std::pair<std::string, std::optional<std::uint32_t>>> names;
    const ErrorCode error = forEachRecord(store, prefix, [&](const Record& record) {
        names.emplace_back(record.key().substr(1), decodeNumber(record.data()));
    });
    if (error != kOk) return error;
    for (const auto& [name, number] : names) {
        StoredTable table;
        table.name = name;
        if (number) {
            table.number = *number;
            if (const ErrorCode e = readDefinition(store, table); e != kOk) return e;
        }
        tables.push_back(std::move(table));
    }
    return kOk;
}

ErrorCode verifyTables(Store& store, std::vector<std::string>& problems) {
    std::vector<StoredTable> tables;
    if (const ErrorCode error = listTables(store, tables); error != kOk) return error;
    const std::uint32_t issued = issueCounter(store);
    std::set<std::uint32_t> numbers;
    for (const StoredTable& table : tables) {
        if (table.number == 0 || !numbers.insert(table.number).second) {
            problems.push_back("table " + table.name + ": its table number " +
                               std::to_string(table.number) + " is missing or taken");
            continue;
        }
        if (table.number > issued) {
            problems.push_back("table " + table.name + ": its table number " +
                               std::to_string(table.number) + " lies above the issue counter " +
                               std::to_string(issued));
        }
        if (const ErrorCode error = TableCheck(store, table, problems).run(); error != kOk)
            return error;
    }
    return checkTableNumbers(store, numbers, issued, problems);
}

}  // namespace vtx
