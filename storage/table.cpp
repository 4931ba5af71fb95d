// Tables: creating and opening them, and adding, reading, writing back and removing rows
// with their memos, key entries and statistics.
#include "storage/table.h"

#include <algorithm>

#include "storage/definition_stream.h"
#include "storage/memo_chunks.h"

namespace vtx {

namespace {

std::string asString(std::span<const std::uint8_t> bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// The key just past every key that starts with prefix (prefixes here never end in FFh).
std::string pastPrefix(std::string prefix) {
    prefix.back() = static_cast<char>(prefix.back() + 1);
    return prefix;
}

constexpr std::size_t kMemoNumberAt = 9;  // table number, kind, record number

// A row is stored as one record with a 9-byte key: a longer row could never be stored.
bool rowFitsAPage(const TableDescriptors& descriptors) {
    return descriptors.recordLength + kNumberSize + 1 + kNumberSize <= kMaxStorableRecordLength;
}

}  // namespace

Table::Table(Store& store, std::string_view name, std::uint32_t number,
             TableDescriptors descriptors)
    : m_store(store), m_name(name), m_number(number), m_descriptors(std::move(descriptors)) {
    for (std::size_t i = 0; i <= m_descriptors.keys.size(); ++i)
        m_statistics.push_back(std::make_unique<Cursor>());
}

// --- Creating and opening ------------------------------------------------------------

ErrorCode Table::create(Store& store, std::string_view name, const TableDescriptors& descriptors) {
    if (!rowFitsAPage(descriptors)) return kInvalidRecordDeclaration;
    if (const ErrorCode error = store.beginWrite(); error != kOk) return error;
    const std::string nameKey = tableNameKey(name);
    std::optional<Record> existing;
    if (const ErrorCode error = store.find(nameKey, existing); error != kOk) return error;
    if (existing) {
        if (const ErrorCode error = store.remove(nameKey); error != kOk) return error;
        if (const ErrorCode error = store.removeTable(existing->data()); error != kOk) return error;
    }

    std::string number;
    if (const ErrorCode error = store.issueNumber(number); error != kOk) return error;
    if (const ErrorCode error = store.insert(nameKey, number); error != kOk) return error;
    return writeFreshRecords(store, *decodeNumber(number), descriptors);
}

// The definition blocks and statistics records of a table without rows.
ErrorCode Table::writeFreshRecords(Store& store, std::uint32_t table,
                                   const TableDescriptors& descriptors) {
    const auto blocks = definitionBlocks(descriptors);
    for (std::size_t block = 0; block < blocks.size(); ++block) {
        const std::string key = definitionBlockKey(table, static_cast<std::uint16_t>(block));
        if (const ErrorCode error = store.insert(key, asString(blocks[block])); error != kOk)
            return error;
    }
    const std::string empty = encodeStatistics({});
    if (const ErrorCode error = store.insert(statisticsKey(table, kRowStatistics), empty);
        error != kOk)
        return error;
    for (const KeyDescriptor& key : descriptors.keys) {
        if (const ErrorCode error = store.insert(statisticsKey(table, key.number), empty);
            error != kOk)
            return error;
    }
    return kOk;
}

ErrorCode Table::open(Store& store, std::string_view name, TableDescriptors descriptors,
                      std::unique_ptr<Table>& table) {
    if (!rowFitsAPage(descriptors)) return kInvalidRecordDeclaration;
    std::optional<Record> nameRecord;
    if (const ErrorCode error = store.find(tableNameKey(name), nameRecord); error != kOk)
        return error;
    const auto number = nameRecord ? decodeNumber(nameRecord->data()) : std::nullopt;
    if (!number) return kFileNotFound;

    // Blocks that are missing read as zero bytes, as far as the declaration reaches.
    const std::size_t expected = encodeDefinition(descriptors).size();
    std::vector<std::uint8_t> stored;
    for (std::uint16_t block = 0; stored.size() < expected; ++block) {
        std::optional<Record> record;
        if (const ErrorCode error = store.find(definitionBlockKey(*number, block), record);
            error != kOk)
            return error;
        const std::string_view bytes = record ? record->data() : std::string_view();
        stored.insert(stored.end(), bytes.begin(), bytes.end());
        stored.resize(std::max(stored.size(), (block + std::size_t{1}) * kDefinitionBlockSize), 0);
    }
    if (compareDefinition(stored, descriptors) != kOk) return kInvalidRecordDeclaration;

    std::unique_ptr<Table> opened(new Table(store, name, *number, std::move(descriptors)));
    for (std::size_t i = 0; i < opened->m_statistics.size(); ++i) {
        const auto subject = i == 0 ? kRowStatistics : opened->m_descriptors.keys[i - 1].number;
        bool found = false;
        if (const ErrorCode error =
                store.position(*opened->m_statistics[i], statisticsKey(*number, subject), found);
            error != kOk)
            return error;
    }
    table = std::move(opened);
    return kOk;
}

ErrorCode Table::empty(std::unique_ptr<Table>& table) {
    Store& store = table->m_store;
    const std::string name = table->m_name;
    const std::uint32_t number = table->m_number;
    TableDescriptors descriptors = table->m_descriptors;
    const KeyCollation collation = table->m_collation;
    const bool fullBuild = table->m_fullBuild;
    if (const ErrorCode error = store.beginWrite(); error != kOk) return error;
    if (const ErrorCode error = store.removeTable(tablePrefix(number)); error != kOk) return error;
    if (const ErrorCode error = writeFreshRecords(store, number, descriptors); error != kOk)
        return error;
    // The old object's cursors stand on records that are gone: open the table afresh.
    table.reset();
    if (const ErrorCode error = open(store, name, std::move(descriptors), table); error != kOk)
        return error;
    table->m_collation = collation;
    table->m_fullBuild = fullBuild;
    return kOk;
}

ErrorCode Table::drop() {
    return drop(m_store, m_name);
}

ErrorCode Table::drop(Store& store, std::string_view name) {
    const std::string nameKey = tableNameKey(name);
    std::optional<Record> nameRecord;
    if (const ErrorCode error = store.find(nameKey, nameRecord); error != kOk) return error;
    if (!nameRecord || !decodeNumber(nameRecord->data())) return kFileNotFound;
    const std::string number(nameRecord->data());
    if (const ErrorCode error = store.beginWrite(); error != kOk) return error;
    if (const ErrorCode error = store.remove(nameKey); error != kOk) return error;
    return store.removeTable(number);
}

// --- Statistics ----------------------------------------------------------------------

Cursor& Table::statisticsCursor(std::uint8_t subject) {
    if (subject == kRowStatistics) return *m_statistics[0];
    return *m_statistics[1 + subject];
}

ErrorCode Table::readStatistics(std::uint8_t subject, Statistics& statistics) {
    Cursor& cursor = statisticsCursor(subject);
    std::optional<Record> record;
    if (const ErrorCode error = m_store.recordAt(cursor, record); error != kOk) return error;
    if (!record) {
        bool found = false;
        if (const ErrorCode error =
                m_store.position(cursor, statisticsKey(m_number, subject), found);
            error != kOk)
            return error;
        if (const ErrorCode error = m_store.recordAt(cursor, record); error != kOk) return error;
    }
    // A statistics record that is missing (or unreadable) is 5, as for an addition.
    const auto decoded = record ? decodeStatistics(record->data()) : std::nullopt;
    if (!decoded) return kAccessDenied;
    statistics = *decoded;
    return kOk;
}

ErrorCode Table::writeStatistics(std::uint8_t subject, const Statistics& statistics) {
    return m_store.rewriteInPlace(statisticsCursor(subject), encodeStatistics(statistics));
}

ErrorCode Table::rowCount(std::uint32_t& count) {
    Statistics statistics;
    const ErrorCode error = readStatistics(kRowStatistics, statistics);
    count = statistics.count;
    return error;
}

ErrorCode Table::keyStatistics(std::uint8_t key, Statistics& statistics) {
    return readStatistics(key, statistics);
}

// --- Key entries ---------------------------------------------------------------------

std::optional<KeyEntry> Table::entryOf(const KeyDescriptor& key, const std::string* image,
                                       std::uint32_t record) const {
    if (image == nullptr) return std::nullopt;
    return buildKeyEntry(m_number, m_descriptors, key, *image, record, m_collation);
}

// Brings the entries of the first keyCount keys from the old row to the new one. On a
// duplicate the keys already changed are brought back and 40 is returned. A deferred update
// touches no entry: it only lowers build marks, as static indexes always do.
ErrorCode Table::updateEntries(const std::string* oldImage, const std::string* newImage,
                               std::uint32_t record, std::size_t keyCount, bool deferred) {
    for (std::size_t k = 0; k < keyCount; ++k) {
        bool duplicate = false;
        const ErrorCode error =
            updateEntry(m_descriptors.keys[k], oldImage, newImage, record, deferred, duplicate);
        if (error != kOk) return error;
        if (duplicate) {
            if (const ErrorCode undo = updateEntries(newImage, oldImage, record, k, deferred);
                undo != kOk)
                return undo;
            return kCreatesDuplicateKey;
        }
    }
    return kOk;
}

ErrorCode Table::updateEntry(const KeyDescriptor& key, const std::string* oldImage,
                             const std::string* newImage, std::uint32_t record, bool deferred,
                             bool& duplicate) {
    if (key.isDynamic()) return kOk;
    Statistics statistics;
    if (const ErrorCode error = readStatistics(key.number, statistics); error != kOk) return error;
    const bool marksOnly = key.isStatic() || deferred;
    const bool marked = statistics.buildMark != 0 && record >= statistics.buildMark;
    if (marksOnly && marked) return kOk;

    const std::optional<KeyEntry> oldEntry = entryOf(key, oldImage, record);
    const std::optional<KeyEntry> newEntry = entryOf(key, newImage, record);
    if (oldEntry && newEntry && oldEntry->key == newEntry->key) return kOk;
    if (marksOnly) {
        statistics.buildMark =
            statistics.buildMark == 0 ? record : std::min(statistics.buildMark, record);
        return writeStatistics(key.number, statistics);
    }

    std::optional<Record> present;
    if (newEntry) {
        if (const ErrorCode error = m_store.find(newEntry->key, present); error != kOk)
            return error;
        if (present && !key.allowsDuplicates()) {
            duplicate = true;
            return kOk;
        }
        if (const ErrorCode error = m_store.insert(newEntry->key, newEntry->data); error != kOk)
            return error;
        ++statistics.count;
    }
    if (oldEntry) {
        if (const ErrorCode error = m_store.find(oldEntry->key, present); error != kOk)
            return error;
        const KeyEntry stored =
            present ? KeyEntry{std::string(present->key()), std::string(present->data())}
                    : KeyEntry{};
        if (present && keyEntryRecordNumber(key, stored) == record) {
            if (const ErrorCode error = m_store.remove(oldEntry->key); error != kOk) return error;
            --statistics.count;
        }
    }
    return writeStatistics(key.number, statistics);
}

ErrorCode Table::isDuplicate(std::optional<std::uint8_t> key, const Row& row,
                             std::optional<std::uint32_t> own, bool& duplicate) {
    duplicate = false;
    for (const KeyDescriptor& k : m_descriptors.keys) {
        if ((key && k.number != *key) || k.allowsDuplicates()) continue;
        const std::optional<KeyEntry> entry = entryOf(k, &row.image, own.value_or(0));
        if (!entry) continue;
        std::optional<Record> present;
        if (const ErrorCode error = m_store.find(entry->key, present); error != kOk) return error;
        if (!present) continue;
        const KeyEntry stored{std::string(present->key()), std::string(present->data())};
        if (!own || keyEntryRecordNumber(k, stored) != own) {
            duplicate = true;
            return kOk;
        }
    }
    return kOk;
}

// --- Rows ----------------------------------------------------------------------------

// A row image of another length is not a row of this table (47); a blob beyond what the
// chunk numbering can hold could not be stored whole (8).
ErrorCode Table::checkRow(const Row& row) const {
    if (row.image.size() != m_descriptors.recordLength) return kInvalidRecordDeclaration;
    for (std::size_t m = 0; m < m_descriptors.memos.size() && m < row.memos.size(); ++m) {
        if (m_descriptors.memos[m].isBlob() && row.memos[m].size() > kMaxBlobSize)
            return kInsufficientMemory;
    }
    return kOk;
}

ErrorCode Table::add(const Row& row, std::uint32_t& record) {
    return addRow(row, record, false);
}

ErrorCode Table::append(const Row& row, std::uint32_t& record) {
    return addRow(row, record, true);
}

ErrorCode Table::addRow(const Row& row, std::uint32_t& record, bool deferred) {
    if (const ErrorCode error = checkRow(row); error != kOk) return error;
    if (const ErrorCode error = m_store.beginWrite(); error != kOk) return error;
    Statistics rows;
    if (const ErrorCode error = readStatistics(kRowStatistics, rows); error != kOk) return error;
    std::string number;
    if (const ErrorCode error = m_store.issueNumber(number); error != kOk) return error;
    record = *decodeNumber(number);

    const std::size_t keyCount = m_descriptors.keys.size();
    if (const ErrorCode error = updateEntries(nullptr, &row.image, record, keyCount, deferred);
        error != kOk)
        return error;

    if (m_rowAppend.state() == Cursor::State::None) {
        // The cursor starts on the table's last row, when it has one.
        const std::string prefix = dataRecordPrefix(m_number);
        std::optional<Record> last;
        if (const ErrorCode error = m_store.previous(pastPrefix(prefix), last); error != kOk)
            return error;
        bool found = false;
        if (last && last->key().starts_with(prefix)) {
            if (const ErrorCode error = m_store.position(m_rowAppend, last->key(), found);
                error != kOk)
                return error;
        }
    }
    if (const ErrorCode error =
            m_store.appendAtCursor(m_rowAppend, dataRecordKey(m_number, record), row.image);
        error != kOk)
        return error;
    ++rows.count;
    if (const ErrorCode error = writeStatistics(kRowStatistics, rows); error != kOk) return error;
    return appendMemos(record, row.memos);
}

ErrorCode Table::appendMemos(std::uint32_t record, const std::vector<std::string>& memos) {
    for (std::size_t m = 0; m < m_descriptors.memos.size() && m < memos.size(); ++m) {
        const std::vector<std::string> chunks = cutMemo(m_descriptors.memos[m], memos[m]);
        for (std::size_t sequence = 0; sequence < chunks.size(); ++sequence) {
            const std::string key = memoChunkKey(m_number, record, static_cast<std::uint8_t>(m),
                                                 static_cast<std::uint16_t>(sequence));
            if (const ErrorCode error = m_store.appendAtCursor(m_memoAppend, key, chunks[sequence]);
                error != kOk)
                return error;
        }
    }
    return kOk;
}

// The row's strings keep their capacity, so that a caller reading row after row into the
// same Row allocates nothing once they are long enough.
ErrorCode Table::read(std::uint32_t record, Row& row, bool withMemos) {
    bool found = false;
    if (const ErrorCode error = m_store.findData(dataRecordKey(m_number, record), row.image, found);
        error != kOk)
        return error;
    if (!found) return kRecordNotFound;
    if (withMemos) return readMemos(record, row.memos);
    row.memos.clear();
    return kOk;
}

// Reads every memo of a row in one pass over its chunks, each chunk's data appended to its
// memo straight from the cached page. A memo's chunks are numbered from 0 without a gap, no
// more than the memo can hold; anything else is a damaged file.
ErrorCode Table::readMemos(std::uint32_t record, std::vector<std::string>& memos) {
    const std::size_t count = m_descriptors.memos.size();
    memos.resize(count);
    for (std::string& memo : memos)
        memo.clear();
    m_chunksRead.assign(count, 0);
    bool damaged = false;
    const ErrorCode error = m_store.scan(memoChunkPrefix(m_number, record), [&](RecordView chunk) {
        const std::optional<std::uint16_t> sequence = memoChunkSequence(chunk.key());
        if (!sequence) {
            damaged = true;
            return false;
        }
        const auto memo = static_cast<std::uint8_t>(chunk.key()[kMemoNumberAt]);
        if (memo >= count) return true;
        std::size_t& read = m_chunksRead[memo];
        damaged = *sequence != read || read == maxChunks(m_descriptors.memos[memo]);
        ++read;
        memos[memo].append(chunk.data());
        return !damaged;
    });
    if (error != kOk) return error;
    if (damaged) return kInvalidDataFile;
    for (std::size_t m = 0; m < count; ++m) {
        if (!joinMemo(m_descriptors.memos[m], memos[m])) return kInvalidDataFile;
    }
    return kOk;
}

ErrorCode Table::write(std::uint32_t record, const Row& row, bool withMemos) {
    if (const ErrorCode error = checkRow(row); error != kOk) return error;
    if (const ErrorCode error = m_store.beginWrite(); error != kOk) return error;
    const std::string key = dataRecordKey(m_number, record);
    std::optional<Record> stored;
    if (const ErrorCode error = m_store.find(key, stored); error != kOk) return error;
    if (!stored) return kRecordNotFound;

    if (stored->data() != row.image) {
        const std::string oldImage(stored->data());
        if (const ErrorCode error =
                updateEntries(&oldImage, &row.image, record, m_descriptors.keys.size());
            error != kOk)
            return error;
        bool found = false;
        if (const ErrorCode error = m_store.position(m_scratch, key, found); error != kOk)
            return error;
        if (const ErrorCode error = m_store.rewriteInPlace(m_scratch, row.image); error != kOk)
            return error;
    }
    if (!withMemos) return kOk;
    for (std::size_t m = 0; m < m_descriptors.memos.size() && m < row.memos.size(); ++m) {
        if (const ErrorCode error = rewriteMemo(record, static_cast<std::uint8_t>(m), row.memos[m]);
            error != kOk)
            return error;
    }
    return kOk;
}

// Rewrites one memo chunk by chunk: a chunk equal to the stored one of its sequence number
// stays as it is; chunks past the new end go.
ErrorCode Table::rewriteMemo(std::uint32_t record, std::uint8_t memo, std::string_view value) {
    const std::vector<std::string> chunks = cutMemo(m_descriptors.memos[memo], value);
    for (std::size_t sequence = 0; sequence < chunks.size(); ++sequence) {
        const std::string key =
            memoChunkKey(m_number, record, memo, static_cast<std::uint16_t>(sequence));
        std::optional<Record> stored;
        if (const ErrorCode error = m_store.find(key, stored); error != kOk) return error;
        if (stored && stored->data() == chunks[sequence]) continue;
        if (stored) {
            if (const ErrorCode error = m_store.remove(key); error != kOk) return error;
        }
        if (const ErrorCode error = m_store.insert(key, chunks[sequence]); error != kOk)
            return error;
    }
    const std::string first =
        memoChunkKey(m_number, record, memo, static_cast<std::uint16_t>(chunks.size()));
    const std::string prefix = memoChunkPrefix(m_number, record, memo);
    std::optional<Record> leftover;
    if (const ErrorCode error = m_store.find(first, leftover); error != kOk) return error;
    if (leftover) {
        if (const ErrorCode error = m_store.remove(first); error != kOk) return error;
    }
    for (;;) {
        if (const ErrorCode error = m_store.next(first, leftover); error != kOk) return error;
        if (!leftover || !leftover->key().starts_with(prefix)) return kOk;
        if (const ErrorCode error = m_store.remove(leftover->key()); error != kOk) return error;
    }
}

ErrorCode Table::remove(std::uint32_t record) {
    if (const ErrorCode error = m_store.beginWrite(); error != kOk) return error;
    const std::string key = dataRecordKey(m_number, record);
    std::optional<Record> stored;
    if (const ErrorCode error = m_store.find(key, stored); error != kOk) return error;
    if (!stored) return kRecordNotFound;
    const std::string oldImage(stored->data());
    if (const ErrorCode error =
            updateEntries(&oldImage, nullptr, record, m_descriptors.keys.size());
        error != kOk)
        return error;
    if (const ErrorCode error = m_store.remove(key); error != kOk) return error;
    if (const ErrorCode error = removeRange(memoChunkPrefix(m_number, record)); error != kOk)
        return error;
    Statistics rows;
    if (const ErrorCode error = readStatistics(kRowStatistics, rows); error != kOk) return error;
    --rows.count;
    return writeStatistics(kRowStatistics, rows);
}

// Removes every record whose key starts with prefix.
ErrorCode Table::removeRange(const std::string& prefix) {
    std::optional<Record> record;
    for (;;) {
        if (const ErrorCode error = m_store.next(prefix, record); error != kOk) return error;
        if (!record || !record->key().starts_with(prefix)) return kOk;
        if (const ErrorCode error = m_store.remove(record->key()); error != kOk) return error;
    }
}

}  // namespace vtx
