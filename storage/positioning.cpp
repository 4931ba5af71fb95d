// Sequences over a table: choosing the candidate of a step by the sequence mode, passing
// over key entries whose rows are gone, and the direct reads by key and saved position.
#include "storage/positioning.h"

#include <cassert>
#include <cstdlib>
#include <iterator>

namespace vtx {

namespace {

constexpr std::size_t kLimitSize = kNumberSize + 1;  // table number and kind byte
constexpr std::uint32_t kLowestRecord = 0;
constexpr std::uint32_t kHighestRecord = 0xFFFFFFFF;

// The record number at the front of a saved position of the given length; none when the
// string is shorter or holds only spaces.
std::optional<std::uint32_t> savedRecord(std::string_view position, std::size_t length) {
    if (position.size() < length || position.find_first_not_of(' ') == std::string_view::npos)
        return std::nullopt;
    return decodeNumber(position.substr(0, kNumberSize));
}

}  // namespace

// --- Start forms ---------------------------------------------------------------------

void Sequence::start(Mode mode, std::optional<std::uint8_t> key, std::string position) {
    m_mode = mode;
    m_key = key;
    m_position = std::move(position);
}

void Sequence::startOfTable() {
    start(Mode::StartOfTable, std::nullopt, {});
}

void Sequence::startAtRecord(std::int32_t record) {
    if (record < 1) return startOfTable();
    start(Mode::AtRecord, std::nullopt,
          dataRecordKey(m_table.number(), static_cast<std::uint32_t>(record)));
}

ErrorCode Sequence::startAtRecordPosition(std::string_view position) {
    const std::optional<std::uint32_t> record = savedRecord(position, kNumberSize);
    if (!record) {
        m_mode = Mode::None;
        return kRecordNotFound;
    }
    start(Mode::AtRecord, std::nullopt, dataRecordKey(m_table.number(), *record));
    return kOk;
}

void Sequence::startAtKeyValueThenRecordOrder(std::uint8_t key, const Row& buffer) {
    start(Mode::KeyValueThenRecordOrder, key, valueKey(key, valueOf(key, buffer.image)));
}

void Sequence::startOfKey(std::uint8_t key) {
    start(Mode::StartOfKey, key, {});
}

void Sequence::startAtKeyValue(std::uint8_t key, const Row& buffer) {
    start(Mode::KeyValue, key, valueKey(key, valueOf(key, buffer.image)));
}

void Sequence::startAtKeyValueAndRecord(std::uint8_t key, const Row& buffer, std::uint32_t record) {
    start(Mode::AtKeyEntry, key, entryKey(key, valueOf(key, buffer.image), record));
}

ErrorCode Sequence::startAtKeyPosition(std::uint8_t key, std::string_view position) {
    const std::uint32_t size = keyAt(key).size;
    const std::optional<std::uint32_t> record = savedRecord(position, kNumberSize + size);
    if (!record) {
        m_mode = Mode::None;
        return kRecordNotFound;
    }
    start(Mode::AtKeyEntry, key, entryKey(key, position.substr(kNumberSize, size), *record));
    return kOk;
}

void Sequence::startAtRecordInKey(std::uint8_t key, std::int32_t record) {
    if (record < 1) return startOfKey(key);
    start(Mode::AtRecordInKey, key,
          dataRecordKey(m_table.number(), static_cast<std::uint32_t>(record)));
}

std::optional<std::uint8_t> Sequence::orderKey() const {
    if (m_mode == Mode::KeyValueThenRecordOrder) return std::nullopt;
    return m_key;
}

// --- Moving --------------------------------------------------------------------------

ErrorCode Sequence::next(Row& buffer, bool withMemos) {
    return read(Direction::Forward, buffer, withMemos);
}

ErrorCode Sequence::previous(Row& buffer, bool withMemos) {
    return read(Direction::Backward, buffer, withMemos);
}

ErrorCode Sequence::read(Direction direction, Row& buffer, bool withMemos) {
    std::optional<Found> found;
    ErrorCode error =
        m_mode == Mode::None ? kRecordNotAvailable : step(direction, withMemos, found);
    if (error == kOk && !found) error = kRecordNotAvailable;
    if (error != kOk) {
        m_mode = Mode::None;
        return noCurrentRow(error);
    }
    moveTo(*found);
    makeCurrent(found->at.record, m_read);
    fill(buffer, withMemos);
    return kOk;
}

ErrorCode Sequence::skip(std::int32_t count) {
    m_current.reset();
    if (m_mode == Mode::None) return kRecordNotAvailable;
    const Direction direction = count < 0 ? Direction::Backward : Direction::Forward;
    for (std::int64_t steps = std::abs(std::int64_t{count}); steps > 0; --steps) {
        std::optional<Found> found;
        if (const ErrorCode error = step(direction, false, found); error != kOk) {
            m_mode = Mode::None;
            return error;
        }
        if (!found) break;
        moveTo(*found);
    }
    return kOk;
}

ErrorCode Sequence::atEnd(Direction direction, bool& end) {
    end = true;
    if (m_mode == Mode::None) return kRecordNotAvailable;
    std::optional<Found> found;
    const ErrorCode error = step(direction, false, found);
    end = error != kOk || !found;
    return error;
}

// Finds the row a step lands on, without changing the sequence. A key entry whose row is
// gone (removed by another process, or an index not yet brought up to date) is passed
// over, and the step goes on from it.
ErrorCode Sequence::step(Direction direction, bool withMemos, std::optional<Found>& found) {
    found.reset();
    std::optional<Located> candidate;
    if (const ErrorCode error = firstCandidate(direction, candidate); error != kOk) return error;
    const Seek onward = direction == Direction::Forward ? Seek::After : Seek::Before;
    while (candidate) {
        const ErrorCode error = m_table.read(candidate->record, m_read, withMemos);
        if (error == kOk) found = Found{std::move(*candidate)};
        if (error != kRecordNotFound) return error;
        const std::string passed = std::move(candidate->key);
        if (const ErrorCode seekError =
                seek(onward, passed, std::string_view(passed).substr(0, kLimitSize), candidate);
            seekError != kOk)
            return seekError;
    }
    return kOk;
}

ErrorCode Sequence::firstCandidate(Direction direction, std::optional<Located>& out) {
    const std::uint32_t table = m_table.number();
    const std::string limit = m_key ? keyEntryPrefix(table, *m_key) : dataRecordPrefix(table);
    switch (m_mode) {
        case Mode::Positioned:
            return seek(direction == Direction::Forward ? Seek::After : Seek::Before, m_position,
                        limit, out);
        case Mode::StartOfTable:
        case Mode::StartOfKey:
            return seekEdge(direction, limit, out);
        case Mode::AtRecord:
            // Past the table's rows in either direction: its last row.
            if (const ErrorCode error = seekAtOrOnward(direction, m_position, limit, out);
                error != kOk || out)
                return error;
            return seekEdge(Direction::Backward, limit, out);
        case Mode::KeyValueThenRecordOrder:
        case Mode::KeyValue: {
            // Among duplicates, the first (or last) entry with the value.
            std::string from = m_position;
            if (keyAt(*m_key).allowsDuplicates())
                from +=
                    encodeNumber(direction == Direction::Forward ? kLowestRecord : kHighestRecord);
            return seekAtOrOnward(direction, from, limit, out);
        }
        case Mode::AtKeyEntry:
            return seekAtOrOnward(direction, m_position, limit, out);
        case Mode::AtRecordInKey:
            if (const ErrorCode error = seek(Seek::At, m_position, dataRecordPrefix(table), out);
                error != kOk || out)
                return error;
            return seekEdge(Direction::Backward, limit, out);
        case Mode::None:
            break;
    }
    out.reset();
    return kOk;
}

// The position becomes the record key the step landed on, except after the first read of
// the two forms that change order: a row found through a key goes on in record order, a
// row found by record number goes on in key order from its own entry.
void Sequence::moveTo(const Found& found) {
    switch (m_mode) {
        case Mode::KeyValueThenRecordOrder:
            m_key.reset();
            m_position = dataRecordKey(m_table.number(), found.at.record);
            break;
        case Mode::AtRecordInKey:
            m_position = entryKey(*m_key, valueOf(*m_key, m_read.image), found.at.record);
            break;
        default:
            m_position = found.at.key;
            break;
    }
    m_mode = Mode::Positioned;
}

// --- Direct reads --------------------------------------------------------------------

ErrorCode Sequence::getByKey(std::uint8_t key, Row& buffer, bool withMemos) {
    // Every entry with the value starts with it: the first one follows the bare value.
    const std::string value = valueKey(key, valueOf(key, buffer.image));
    std::optional<Located> entry;
    ErrorCode error = seekAtOrOnward(Direction::Forward, value, value, entry);
    if (error == kOk && !entry) error = kRecordNotFound;
    return error == kOk ? fetch(entry->record, buffer, withMemos) : noCurrentRow(error);
}

ErrorCode Sequence::getByRecordNumber(std::uint32_t record, Row& buffer, bool withMemos) {
    return fetch(record, buffer, withMemos);
}

ErrorCode Sequence::regetByRecordPosition(std::string_view position, Row& buffer, bool withMemos) {
    const std::optional<std::uint32_t> record = savedRecord(position, kNumberSize);
    return record ? fetch(*record, buffer, withMemos) : noCurrentRow(kRecordNotFound);
}

ErrorCode Sequence::regetByKeyPosition(std::uint8_t key, std::string_view position, Row& buffer,
                                       bool withMemos) {
    const std::uint32_t size = keyAt(key).size;
    const std::optional<std::uint32_t> record = savedRecord(position, kNumberSize + size);
    if (!record) return noCurrentRow(kRecordNotFound);
    const std::string wanted = entryKey(key, position.substr(kNumberSize, size), *record);
    std::optional<Located> entry;
    ErrorCode error = seek(Seek::At, wanted, keyEntryPrefix(m_table.number(), key), entry);
    if (error == kOk && (!entry || entry->record != *record)) error = kRecordNotFound;
    return error == kOk ? fetch(*record, buffer, withMemos) : noCurrentRow(error);
}

ErrorCode Sequence::fetch(std::uint32_t record, Row& buffer, bool withMemos) {
    if (const ErrorCode error = m_table.read(record, m_read, withMemos); error != kOk)
        return noCurrentRow(error);
    makeCurrent(record, m_read);
    fill(buffer, withMemos);
    return kOk;
}

void Sequence::fill(Row& buffer, bool withMemos) {
    buffer.image.swap(m_read.image);
    if (withMemos) buffer.memos.swap(m_read.memos);
}

ErrorCode Sequence::noCurrentRow(ErrorCode error) {
    m_current.reset();
    return error;
}

// --- The current row -----------------------------------------------------------------

void Sequence::makeCurrent(std::uint32_t record, const Row& row) {
    m_current = record;
    m_imageAsRead = row.image;
}

ErrorCode Sequence::recordPosition(std::string& position) const {
    if (!m_current) return kRecordNotAvailable;
    position = encodeNumber(*m_current);
    return kOk;
}

ErrorCode Sequence::keyPosition(std::uint8_t key, std::string& position) const {
    if (!m_current) return kRecordNotAvailable;
    position = encodeNumber(*m_current) + valueOf(key, m_imageAsRead);
    return kOk;
}

// --- Look-ups ------------------------------------------------------------------------

// Looks up a key among the records that start with limit (a table number and kind byte, or
// longer): the entries of a built dynamic index in the table's memory, any other record in
// the store.
ErrorCode Sequence::seek(Seek how, std::string_view key, std::string_view limit,
                         std::optional<Located>& out) {
    assert(limit.size() >= kLimitSize);
    out.reset();
    const auto kind = static_cast<std::uint8_t>(limit[kNumberSize]);
    if (kind <= kMaxKeyNumber) {
        if (const DynamicIndex* index = m_table.dynamicIndex(kind)) {
            out = seekInMemory(index->entries, how, key, limit);
            return kOk;
        }
    }
    std::optional<Record> record;
    const ErrorCode error = how == Seek::At          ? m_store.find(key, record)
                            : how == Seek::AtOrAfter ? m_store.atOrAfter(key, record)
                            : how == Seek::After     ? m_store.next(key, record, m_follow)
                                                     : m_store.previous(key, record, m_follow);
    if (error != kOk || !record || !record->key().starts_with(limit)) return error;
    const std::optional<std::uint32_t> number =
        kind == kKindData ? dataRecordNumber(record->key())
                          : keyEntryRecordNumber(keyAt(kind), record->key(), record->data());
    if (!number) return kInvalidDataFile;
    // The record's own bytes become the key: its data is cut off.
    std::string recordKey = std::move(record->bytes);
    recordKey.resize(record->keyLength);
    out = Located{std::move(recordKey), *number};
    return kOk;
}

// A look-up in a dynamic index's entries, answered as the store answers it.
std::optional<Sequence::Located> Sequence::seekInMemory(
    const std::map<std::string, std::uint32_t>& entries, Seek how, std::string_view key,
    std::string_view limit) {
    const std::string at(key);
    auto it = entries.end();
    if (how == Seek::At) {
        it = entries.find(at);
    } else if (how == Seek::AtOrAfter) {
        it = entries.lower_bound(at);
    } else if (how == Seek::After) {
        it = entries.upper_bound(at);
    } else if (const auto bound = entries.lower_bound(at); bound != entries.begin()) {
        it = std::prev(bound);
    }
    if (it == entries.end() || !it->first.starts_with(limit)) return std::nullopt;
    return Located{it->first, it->second};
}

ErrorCode Sequence::seekAtOrOnward(Direction direction, std::string_view key,
                                   std::string_view limit, std::optional<Located>& out) {
    if (direction == Direction::Forward) return seek(Seek::AtOrAfter, key, limit, out);
    if (const ErrorCode error = seek(Seek::At, key, limit, out); error != kOk || out) return error;
    return seek(Seek::Before, key, limit, out);
}

// The first (or last) record that starts with limit.
ErrorCode Sequence::seekEdge(Direction direction, const std::string& limit,
                             std::optional<Located>& out) {
    if (direction == Direction::Forward) return seek(Seek::After, limit, limit, out);
    // A limit's kind byte is at most F3h: one more is still a byte.
    std::string past = limit;
    past.back() = static_cast<char>(past.back() + 1);
    return seek(Seek::Before, past, limit, out);
}

// --- Keys ----------------------------------------------------------------------------

// The key as its entries were made: a built dynamic index with the components it was
// built with.
const KeyDescriptor& Sequence::keyAt(std::uint8_t key) const {
    assert(key < m_table.descriptors().keys.size());
    if (const DynamicIndex* index = m_table.dynamicIndex(key)) return index->key;
    return m_table.descriptors().keys[key];
}

std::string Sequence::valueOf(std::uint8_t key, std::string_view image) const {
    // A record buffer always holds a whole row image.
    assert(image.size() >= m_table.descriptors().recordLength);
    return encodeKeyValue(m_table.descriptors(), keyAt(key), image, m_table.collation());
}

std::string Sequence::valueKey(std::uint8_t key, std::string_view value) const {
    return keyEntryPrefix(m_table.number(), key) + std::string(value);
}

std::string Sequence::entryKey(std::uint8_t key, std::string_view value,
                               std::uint32_t record) const {
    return makeKeyEntry(m_table.number(), keyAt(key), value, record).key;
}

}  // namespace vtx
