// Building and parsing the record keys and small data layouts of a table's records.
#include "storage/record_keys.h"

#include <cassert>

#include "storage/byte_order.h"
#include "text/ascii.h"

namespace vtx {

namespace {

// Builds the byte strings under which a table's records are stored and sorted, and reads numbers
// back out of them. Full keys extend a prefix that begins with the table number and a kind byte,
// so a prefix search meets the keys built on it. The decoders test the length before they touch a
// byte and return nothing on a mismatch. The functions share no state; the byte layout is what
// ties each encoder to its decoder.
constexpr std::size_t kKindOffset = kNumberSize;
constexpr std::size_t kDataRecordKeySize = kNumberSize + 1 + kNumberSize;
// Table, kind, record number, memo number, u16 sequence.
constexpr std::size_t kMemoChunkKeySize = kNumberSize + 1 + kNumberSize + 1 + 2;

// Table 1 with kind F3h gives 00 00 00 01 F3.
std::string withKind(std::uint32_t table, std::uint8_t kind) {
    std::string key = encodeNumber(table);
    key.push_back(static_cast<char>(kind));
    return key;
}

// Plain char may be signed: without the cast a byte such as F3h could turn negative and never
// equal its kind constant.
std::uint8_t byteAt(std::string_view bytes, std::size_t i) {
    return static_cast<std::uint8_t>(bytes[i]);
}

std::string littleEndianU32(std::uint32_t value) {
    std::string out(4, '\0');
    putU32(reinterpret_cast<std::uint8_t*>(out.data()), value);
    return out;
}

// Reads four bytes without looking at the length, so callers check the size first; extra bytes are
// ignored.
std::uint32_t readLittleEndianU32(std::string_view bytes) {
    return getU32(reinterpret_cast<const std::uint8_t*>(bytes.data()));
}

}  // namespace

// The highest byte goes first because keys compare byte by byte: 258 becomes 00 00 01 02 and sorts
// after 255, 00 00 00 FF.
std::string encodeNumber(std::uint32_t number) {
    std::string out(kNumberSize, '\0');
    for (std::size_t i = 0; i < kNumberSize; ++i)
        out[i] = static_cast<char>(number >> (8 * (kNumberSize - 1 - i)));
    return out;
}

std::optional<std::uint32_t> decodeNumber(std::string_view bytes) {
    if (bytes.size() != kNumberSize) return std::nullopt;
    std::uint32_t number = 0;
    for (std::size_t i = 0; i < kNumberSize; ++i)
        number = (number << 8) | byteAt(bytes, i);
    return number;
}

std::string tablePrefix(std::uint32_t table) {
    return encodeNumber(table);
}

std::string dataRecordKey(std::uint32_t table, std::uint32_t record) {
    return dataRecordPrefix(table) + encodeNumber(record);
}

std::string dataRecordPrefix(std::uint32_t table) {
    return withKind(table, kKindData);
}

std::optional<std::uint32_t> dataRecordNumber(std::string_view key) {
    // Length alone is not enough: a key entry without duplicates and with a 4-byte value is also 9
    // bytes long. The size test comes first so that the kind byte exists when it is read.
    if (key.size() != kDataRecordKeySize || byteAt(key, kKindOffset) != kKindData)
        return std::nullopt;
    return decodeNumber(key.substr(kKindOffset + 1));
}

std::string statisticsKey(std::uint32_t table, std::uint8_t subject) {
    std::string key = withKind(table, kKindStatistics);
    key.push_back(static_cast<char>(subject));
    return key;
}

std::string encodeStatistics(const Statistics& statistics) {
    return littleEndianU32(statistics.count) + littleEndianU32(statistics.buildMark);
}

std::optional<Statistics> decodeStatistics(std::string_view data) {
    if (data.size() != kStatisticsSize) return std::nullopt;
    return Statistics{readLittleEndianU32(data), readLittleEndianU32(data.substr(4))};
}

// The block number goes low byte first, unlike the other numbers in keys. Block 256 (00 01)
// therefore sorts before block 1 (01 00), and key order is block order only up to block 255.
std::string definitionBlockKey(std::uint32_t table, std::uint16_t block) {
    std::string key = withKind(table, kKindDefinition);
    key.push_back(static_cast<char>(block & 0xFF));
    key.push_back(static_cast<char>(block >> 8));
    return key;
}

// High byte first keeps chunks in sequence under the tree's order: 255 (00 FF) comes before 256
// (01 00).
std::string memoChunkKey(std::uint32_t table, std::uint32_t record, std::uint8_t memo,
                         std::uint16_t sequence) {
    std::string key = memoChunkPrefix(table, record, memo);
    key.push_back(static_cast<char>(sequence >> 8));
    key.push_back(static_cast<char>(sequence & 0xFF));
    return key;
}

std::string memoChunkPrefix(std::uint32_t table, std::uint32_t record) {
    return withKind(table, kKindMemoChunk) + encodeNumber(record);
}

std::string memoChunkPrefix(std::uint32_t table, std::uint32_t record, std::uint8_t memo) {
    std::string prefix = memoChunkPrefix(table, record);
    prefix.push_back(static_cast<char>(memo));
    return prefix;
}

std::optional<std::uint16_t> memoChunkSequence(std::string_view key) {
    if (key.size() != kMemoChunkKeySize || byteAt(key, kKindOffset) != kKindMemoChunk)
        return std::nullopt;
    // The last two bytes 01 02 give 1 << 8 | 2 = 258.
    return static_cast<std::uint16_t>(byteAt(key, kMemoChunkKeySize - 2) << 8 |
                                      byteAt(key, kMemoChunkKeySize - 1));
}

// "Orders" and "ORDERS" give the same key, so the tree's duplicate check on insert also covers
// names that differ only in case.
std::string tableNameKey(std::string_view name) {
    std::string key(1, static_cast<char>(kKindTableName));
    key += txt::asciiUpper(name);
    return key;
}

std::string transactionMarkerKey() {
    return std::string(1, static_cast<char>(kKindTransactionMarker));
}

std::string encodeTransactionMarker(const TransactionMarker& marker) {
    // The name is zero-terminated: a zero inside it would cut it short when read back.
    assert(marker.controlFile.find('\0') == std::string::npos);
    std::string data = littleEndianU32(marker.number) + marker.controlFile;
    data.push_back('\0');
    return data;
}

std::optional<TransactionMarker> decodeTransactionMarker(std::string_view data) {
    if (data.size() < 4) return std::nullopt;
    std::string_view name = data.substr(4);
    std::size_t end = name.find('\0');
    // Exactly four bytes leave an empty name part without a terminator, which ends here too. Bytes
    // after the first zero are ignored.
    if (end == std::string_view::npos) return std::nullopt;
    return TransactionMarker{readLittleEndianU32(data), std::string(name.substr(0, end))};
}

KeyEntry makeKeyEntry(std::uint32_t table, const KeyDescriptor& key, std::string_view value,
                      std::uint32_t record) {
    KeyEntry entry;
    entry.key = keyEntryPrefix(table, key.number);
    entry.key.append(value);
    // The tree refuses a second record with the same key. Appending the record number keeps equal
    // values apart and sorts them by record number; without duplicates, a repeated value produces
    // the same key and its insert fails.
    if (key.allowsDuplicates())
        entry.key += encodeNumber(record);
    else
        entry.data = littleEndianU32(record);
    return entry;
}

std::string keyEntryPrefix(std::uint32_t table, std::uint8_t keyNumber) {
    // Higher kind bytes belong to the other records of the table.
    assert(keyNumber <= kMaxKeyNumber);
    return withKind(table, keyNumber);
}

std::optional<std::uint32_t> keyEntryRecordNumber(const KeyDescriptor& key, const KeyEntry& entry) {
    return keyEntryRecordNumber(key, entry.key, entry.data);
}

std::optional<std::uint32_t> keyEntryRecordNumber(const KeyDescriptor& key,
                                                  std::string_view entryKey,
                                                  std::string_view entryData) {
    if (!key.allowsDuplicates()) {
        if (entryData.size() != kNumberSize) return std::nullopt;
        return readLittleEndianU32(entryData);
    }
    // The shortest entry has an empty value: 4 + 1 + 4 = 9 bytes. Anything shorter would let table
    // or kind bytes pass for a record number.
    if (entryKey.size() < kNumberSize + 1 + kNumberSize) return std::nullopt;
    // Counted from the end, because the encoded value before it varies in length.
    return decodeNumber(entryKey.substr(entryKey.size() - kNumberSize));
}

}  // namespace vtx
