// The keys and small data layouts of every kind of record a table keeps in the store.
//
// Table and record numbers are 4 bytes, most significant first, so that they sort
// numerically; every other integer is little-endian. Except for the table name record and
// the transaction marker, a key begins with the table number and a kind byte:
//
//   kind     record            key after the table number           data
//   00h-F2h  key entry         encoded value [+ record number when  record number (u32) when
//            (kind = key nr.)  the key allows duplicates]           no duplicates, else empty
//   F3h      data record       record number                        the row image
//   F6h      statistics        F3h (the rows) or the key number     u32 count, u32 build mark
//   FAh      definition block  u16 block number                     up to 512 stream bytes
//   FCh      memo chunk        record number, u8 memo number,       up to 256 memo bytes
//                              u16 sequence (most significant first)
//
//   key                        record              data
//   FEh + upper-case name      table name          table number (4 bytes, as in keys)
//   FFh                        transaction marker  u32 transaction number, control file
//                                                  name, zero byte
//
// So the records of one table lie together: key entries, rows, statistics, definition,
// memo chunks; the table names follow all tables, and the transaction marker is last.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/descriptors.h"

namespace vtx {

inline constexpr std::uint8_t kMaxKeyNumber = 0xF2;  // key entries use kinds 00h-F2h
inline constexpr std::uint8_t kKindData = 0xF3;
inline constexpr std::uint8_t kKindStatistics = 0xF6;
inline constexpr std::uint8_t kKindDefinition = 0xFA;
inline constexpr std::uint8_t kKindMemoChunk = 0xFC;
inline constexpr std::uint8_t kKindTableName = 0xFE;
inline constexpr std::uint8_t kKindTransactionMarker = 0xFF;

// The statistics record of the rows; the other statistics records are named by key number.
inline constexpr std::uint8_t kRowStatistics = kKindData;

inline constexpr std::size_t kNumberSize = 4;
inline constexpr std::size_t kStatisticsSize = 8;

// Table and record numbers as they appear in keys.
std::string encodeNumber(std::uint32_t number);
// The number in exactly 4 key bytes; none for any other length.
std::optional<std::uint32_t> decodeNumber(std::string_view bytes);

// Every record of a table.
std::string tablePrefix(std::uint32_t table);

std::string dataRecordKey(std::uint32_t table, std::uint32_t record);
// Every data record of a table, in record-number order.
std::string dataRecordPrefix(std::uint32_t table);
// The record number of a data record key of any table; none for any other key.
std::optional<std::uint32_t> dataRecordNumber(std::string_view key);

struct Statistics {
    std::uint32_t count = 0;
    // 0 when the key's entries are complete, else the lowest record number whose entries
    // may be missing or out of date.
    std::uint32_t buildMark = 0;

    bool operator==(const Statistics&) const = default;
};

// subject: kRowStatistics, or a key number.
std::string statisticsKey(std::uint32_t table, std::uint8_t subject);
std::string encodeStatistics(const Statistics& statistics);
// None unless the data is exactly 8 bytes.
std::optional<Statistics> decodeStatistics(std::string_view data);

std::string definitionBlockKey(std::uint32_t table, std::uint16_t block);

std::string memoChunkKey(std::uint32_t table, std::uint32_t record, std::uint8_t memo,
                         std::uint16_t sequence);
// Every chunk of one row, and every chunk of one memo of a row, in sequence order.
std::string memoChunkPrefix(std::uint32_t table, std::uint32_t record);
std::string memoChunkPrefix(std::uint32_t table, std::uint32_t record, std::uint8_t memo);
// The sequence number of a memo chunk key; none for any other key.
std::optional<std::uint16_t> memoChunkSequence(std::string_view key);

// Table names are matched without regard to case: the key holds the name in upper case.
std::string tableNameKey(std::string_view name);

std::string transactionMarkerKey();

struct TransactionMarker {
    std::uint32_t number = 0;
    std::string controlFile;  // holds no zero byte

    bool operator==(const TransactionMarker&) const = default;
};

std::string encodeTransactionMarker(const TransactionMarker& marker);
// None when the data is shorter than the number or the name lacks its terminator.
std::optional<TransactionMarker> decodeTransactionMarker(std::string_view data);

// A key entry as it is stored: record key and data.
struct KeyEntry {
    std::string key;
    std::string data;

    bool operator==(const KeyEntry&) const = default;
};

// The entry of one row in a key, from the row's encoded key value.
KeyEntry makeKeyEntry(std::uint32_t table, const KeyDescriptor& key, std::string_view value,
                      std::uint32_t record);
// Every entry of one key, in key order.
std::string keyEntryPrefix(std::uint32_t table, std::uint8_t keyNumber);
// The record number an entry of this key points at; none when the entry is too short to
// hold one (or, without duplicates, its data is not exactly 4 bytes).
std::optional<std::uint32_t> keyEntryRecordNumber(const KeyDescriptor& key, const KeyEntry& entry);
std::optional<std::uint32_t> keyEntryRecordNumber(const KeyDescriptor& key,
                                                  std::string_view entryKey,
                                                  std::string_view entryData);

}  // namespace vtx
