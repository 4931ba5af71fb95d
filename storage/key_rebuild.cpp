// Rebuilding keys: completing a key's entries from its build mark on, and building dynamic
// indexes in memory.
//
// A rebuild reads the rows in record-number order in batches of
// kBatchBytes / (key size + kEntryOverhead) rows, sorts each batch's entries in memory and
// merges them into the key. Invariants:
//   1. Every commit writes the key's count and a build mark no higher than the first row of
//      the batch being merged, so rows below the mark have their entries whatever happens
//      after the commit.
//   2. In a key without duplicates a row whose value already has an entry of another row
//      gets none: it is a conflict, and the mark never rises past the first one.
//   3. A dynamic index never touches the file: its entries go to a map of the table.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <tuple>
#include <utility>

#include "storage/table.h"
#include "text/ascii.h"

namespace vtx {

namespace {

constexpr std::size_t kBatchBytes = 1'000'000;
constexpr std::size_t kEntryOverhead = 38;  // bytes a batched entry costs beyond its value
// Changed pages of the store that make the merge commit its progress.
constexpr std::size_t kProgressPages = 40;

std::optional<std::uint32_t> lower(std::optional<std::uint32_t> a, std::optional<std::uint32_t> b) {
    if (!a || !b) return a ? a : b;
    return std::min(*a, *b);
}

std::string_view skipSpaces(std::string_view text) {
    return text.substr(std::min(text.find_first_not_of(' '), text.size()));
}

// Gives the key the components named in a list like "+Name, -Other": spaces before a name
// are ignored, "-" makes a component descending, and a name runs to the next comma or the
// end. 76 when a name matches no field, 75 when it names an array.
ErrorCode parseComponents(const TableDescriptors& table, std::string_view list,
                          KeyDescriptor& key) {
    for (;;) {
        const std::size_t comma = list.find(',');
        std::string_view name = skipSpaces(list.substr(0, comma));
        const bool descending = name.starts_with('-');
        if (descending || name.starts_with('+')) name = skipSpaces(name.substr(1));
        const auto field =
            std::find_if(table.fields.begin(), table.fields.end(), [&](const FieldDescriptor& f) {
                return f.name && txt::sameIgnoringCase(*f.name, name);
            });
        if (field == table.fields.end()) return kInvalidIndexString;
        if (field->elementCount > 1) return kInvalidFieldType;
        key.components.push_back({field->number, descending});
        key.size += field->size;
        if (comma == std::string_view::npos) return kOk;
        list.remove_prefix(comma + 1);
    }
}

}  // namespace

// One build of one key, into the store or into a dynamic index's entries.
class Table::KeyBuild {
public:
    // memory: the entries of a dynamic index; none for a key kept in the store, whose
    // count before the build is given.
    KeyBuild(Table& table, const KeyDescriptor& key, std::uint32_t count, RowFilter filter,
             std::map<std::string, std::uint32_t>* memory)
        : m_table(table),
          m_key(key),
          m_count(count),
          m_filter(std::move(filter)),
          m_memory(memory),
          m_batchRows(kBatchBytes / (key.size + kEntryOverhead)) {}

    // Builds the entries of the rows from record number start on.
    ErrorCode run(std::uint32_t start);
    // Removes the entries whose record number is not below start, as a static index's
    // rebuild does first.
    ErrorCode removeEntriesFrom(std::uint32_t start);

private:
    struct Collected {
        std::string data;
        std::uint32_t record = 0;
    };
    using Batch = std::map<std::string, Collected>;

    ErrorCode collectBatch(std::optional<std::uint32_t>& next, Batch& batch);
    ErrorCode collect(std::uint32_t record, const std::string& image, Batch& batch);
    ErrorCode mergeIntoStore(const Batch& batch, std::uint32_t batchStart);
    void mergeIntoMemory(const Batch& batch);
    ErrorCode commitProgress(std::optional<std::uint32_t> next);
    void conflictAt(std::uint32_t record) { m_firstConflict = lower(m_firstConflict, record); }

    Table& m_table;
    const KeyDescriptor& m_key;
    std::uint32_t m_count;
    RowFilter m_filter;
    std::map<std::string, std::uint32_t>* m_memory;
    std::size_t m_batchRows;
    std::optional<std::uint32_t> m_firstConflict;
};

ErrorCode Table::KeyBuild::run(std::uint32_t start) {
    std::optional<std::uint32_t> next = start;
    while (next) {
        const std::uint32_t batchStart = *next;
        Batch batch;
        if (const ErrorCode error = collectBatch(next, batch); error != kOk) return error;
        if (m_memory) {
            mergeIntoMemory(batch);
        } else if (const ErrorCode error = mergeIntoStore(batch, batchStart); error != kOk) {
            return error;
        }
    }
    if (!m_memory) {
        if (const ErrorCode error = commitProgress(std::nullopt); error != kOk) return error;
    }
    return m_firstConflict ? kCreatesDuplicateKey : kOk;
}

// Reads up to one batch of rows from record number next on and collects their entries;
// leaves in next the record number of the first row after the batch, none at the end.
ErrorCode Table::KeyBuild::collectBatch(std::optional<std::uint32_t>& next, Batch& batch) {
    const std::string prefix = dataRecordPrefix(m_table.m_number);
    std::string at = dataRecordKey(m_table.m_number, *next - 1);
    for (std::size_t rows = 0;; ++rows) {
        std::optional<Record> row;
        if (const ErrorCode error = m_table.m_store.next(at, row); error != kOk) return error;
        if (!row || !row->key().starts_with(prefix)) {
            next.reset();
            return kOk;
        }
        const std::uint32_t record = *dataRecordNumber(row->key());
        if (rows == m_batchRows) {
            next = record;
            return kOk;
        }
        at = row->key();
        if (const ErrorCode error = collect(record, std::string(row->data()), batch); error != kOk)
            return error;
    }
}

ErrorCode Table::KeyBuild::collect(std::uint32_t record, const std::string& image, Batch& batch) {
    std::optional<KeyEntry> entry = m_table.entryOf(m_key, &image, record);
    if (!entry) return kOk;
    if (m_filter) {
        Row row{image, {}};
        if (const ErrorCode error = m_table.readMemos(record, row.memos); error != kOk)
            return error;
        if (!m_filter(row)) return kOk;
    }
    // Rows come in record-number order: a value met again is the later row's conflict.
    const bool inserted =
        batch.try_emplace(std::move(entry->key), Collected{std::move(entry->data), record}).second;
    if (!inserted) conflictAt(record);
    return kOk;
}

ErrorCode Table::KeyBuild::mergeIntoStore(const Batch& batch, std::uint32_t batchStart) {
    Store& store = m_table.m_store;
    for (const auto& [key, collected] : batch) {
        std::optional<Record> present;
        if (const ErrorCode error = store.find(key, present); error != kOk) return error;
        if (present) {
            // Without duplicates the data is the record number the entry points at.
            if (present->data() != collected.data) conflictAt(collected.record);
            continue;
        }
        if (const ErrorCode error = store.insert(key, collected.data); error != kOk) return error;
        ++m_count;
        if (store.changedPageCount() >= kProgressPages) {
            // Rows of this batch may still lack their entries.
            if (const ErrorCode error = commitProgress(batchStart); error != kOk) return error;
            if (const ErrorCode error = store.beginWrite(); error != kOk) return error;
        }
    }
    return kOk;
}

void Table::KeyBuild::mergeIntoMemory(const Batch& batch) {
    for (const auto& [key, collected] : batch) {
        const auto [entry, inserted] = m_memory->try_emplace(key, collected.record);
        if (!inserted && entry->second != collected.record) conflictAt(collected.record);
    }
}

// Writes the count and the build mark, lower of the first conflict and next (0 when there
// is neither), and commits.
ErrorCode Table::KeyBuild::commitProgress(std::optional<std::uint32_t> next) {
    const Statistics statistics{m_count, lower(m_firstConflict, next).value_or(0)};
    if (const ErrorCode error = m_table.writeStatistics(m_key.number, statistics); error != kOk)
        return error;
    return m_table.m_store.endOperation();
}

ErrorCode Table::KeyBuild::removeEntriesFrom(std::uint32_t start) {
    Store& store = m_table.m_store;
    const std::string prefix = keyEntryPrefix(m_table.m_number, m_key.number);
    m_count = 0;
    std::optional<Record> entry;
    for (std::string at = prefix;;) {
        if (const ErrorCode error = store.next(at, entry); error != kOk) return error;
        if (!entry || !entry->key().starts_with(prefix)) return kOk;
        at = entry->key();
        const KeyEntry stored{at, std::string(entry->data())};
        const std::optional<std::uint32_t> record = keyEntryRecordNumber(m_key, stored);
        if (record && *record < start) {
            ++m_count;
        } else if (const ErrorCode error = store.remove(at); error != kOk) {
            return error;
        }
    }
}

// --- The table's rebuild operations --------------------------------------------------

ErrorCode Table::rebuildKey(std::uint8_t number) {
    assert(number < m_descriptors.keys.size());
    const KeyDescriptor& key = m_descriptors.keys[number];
    // Dynamic indexes get their components from buildDynamicIndex.
    if (key.components.empty()) return kOk;
    Statistics statistics;
    if (const ErrorCode error = readStatistics(number, statistics); error != kOk) return error;
    const std::uint32_t start = m_fullBuild ? 1 : statistics.buildMark;
    if (start == 0) return kOk;

    if (const ErrorCode error = m_store.beginWrite(); error != kOk) return error;
    KeyBuild build(*this, key, statistics.count, nullptr, nullptr);
    ErrorCode error = key.isStatic() ? build.removeEntriesFrom(start) : kOk;
    if (error == kOk) error = build.run(start);
    if (error != kOk && error != kCreatesDuplicateKey) {
        // Changes since the last commit are dropped, so that the count and the build mark
        // saved with it still describe the entries; the next rebuild starts from that mark.
        m_store.discard();
        // The build's error is the one to report; a refused unlock leaves the store refusing.
        std::ignore = m_store.endOperation();
    }
    return error;
}

ErrorCode Table::rebuildKeys() {
    ErrorCode first = kOk;
    for (const KeyDescriptor& key : m_descriptors.keys) {
        if (key.isStatic()) continue;
        const ErrorCode error = rebuildKey(key.number);
        if (first == kOk) first = error;
    }
    return first;
}

bool Table::setFullBuild(bool on) {
    return std::exchange(m_fullBuild, on);
}

ErrorCode Table::buildDynamicIndex(std::uint8_t number, std::string_view components,
                                   RowFilter filter) {
    assert(number < m_descriptors.keys.size());
    const KeyDescriptor& declared = m_descriptors.keys[number];
    if (!declared.isDynamic()) return kInvalidIndexString;
    m_dynamicIndexes.erase(number);
    DynamicIndex index{declared, {}};
    index.key.components.clear();
    index.key.size = 0;
    if (const ErrorCode error = parseComponents(m_descriptors, components, index.key); error != kOk)
        return error;
    KeyBuild build(*this, index.key, 0, std::move(filter), &index.entries);
    if (const ErrorCode error = build.run(1); error != kOk) return error;
    m_dynamicIndexes.emplace(number, std::move(index));
    return kOk;
}

const DynamicIndex* Table::dynamicIndex(std::uint8_t key) const {
    const auto built = m_dynamicIndexes.find(key);
    return built == m_dynamicIndexes.end() ? nullptr : &built->second;
}

}  // namespace vtx
