// Record keys of every kind as exact bytes, the order they give a table's records in the
// store, and parsing keys and data back, including data that is cut short.
#include "storage/record_keys.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::printable;

// Bytes from hexadecimal pairs separated by spaces, e.g. "00 07 F3".
std::string hex(std::string_view pairs) {
    std::string out;
    // Each step covers two digits and a space, and the bound needs only the two digits, so the
    // last pair may end the string: "00 07 F3" has 8 characters and is read at 0, 3 and 6. Empty
    // input gives an empty string.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 3)
        out.push_back(static_cast<char>(std::stoi(std::string(pairs.substr(i, 2)), nullptr, 16)));
    return out;
}

KeyDescriptor keyNumbered(std::uint8_t number, std::uint8_t flags) {
    KeyDescriptor key;
    key.number = number;
    key.flags = flags;
    return key;
}

TEST(RecordKeyTest, LayoutOfEveryKind) {
    const KeyDescriptor unique = keyNumbered(1, 0);
    const KeyDescriptor duplicates = keyNumbered(1, kKeyDuplicates);
    struct Case {
        const char* name;
        std::string actual;
        std::string expected;
    };
    // Numbers inside keys are stored high byte first, so that byte order matches numeric order,
    // while numbers in data are low byte first: 0x01020304 is 01 02 03 04 as a table prefix but 04
    // 03 02 01 in statistics. The definition block number is the exception, a key part stored low
    // byte first. An entry without duplicates keeps its record number in the data; with duplicates
    // the number ends the key, which keeps equal values apart, and the data is empty.
    const Case cases[] = {
        {"table prefix", tablePrefix(0x01020304), hex("01 02 03 04")},
        {"data record", dataRecordKey(7, 0x0A0B0C0D), hex("00 00 00 07 F3 0A 0B 0C 0D")},
        {"data records of a table", dataRecordPrefix(7), hex("00 00 00 07 F3")},
        {"row statistics", statisticsKey(7, kRowStatistics), hex("00 00 00 07 F6 F3")},
        {"key statistics", statisticsKey(7, 2), hex("00 00 00 07 F6 02")},
        {"definition block", definitionBlockKey(7, 0x0102), hex("00 00 00 07 FA 02 01")},
        {"memo chunk", memoChunkKey(7, 0x0A0B0C0D, 1, 0x0203),
         hex("00 00 00 07 FC 0A 0B 0C 0D 01 02 03")},
        {"chunks of a row", memoChunkPrefix(7, 9), hex("00 00 00 07 FC 00 00 00 09")},
        {"chunks of a memo", memoChunkPrefix(7, 9, 1), hex("00 00 00 07 FC 00 00 00 09 01")},
        {"table name", tableNameKey("Pass_words9"),
         "\xFE"
         "PASS_WORDS9"},
        {"transaction marker", transactionMarkerKey(), hex("FF")},
        {"entries of a key", keyEntryPrefix(7, 1), hex("00 00 00 07 01")},
        {"entry key, no duplicates", makeKeyEntry(7, unique, "ab", 5).key,
         hex("00 00 00 07 01 61 62")},
        {"entry data, no duplicates", makeKeyEntry(7, unique, "ab", 5).data, hex("05 00 00 00")},
        {"entry key, duplicates", makeKeyEntry(7, duplicates, "ab", 5).key,
         hex("00 00 00 07 01 61 62 00 00 00 05")},
        {"entry data, duplicates", makeKeyEntry(7, duplicates, "ab", 5).data, ""},
        {"statistics data", encodeStatistics({3, 0x01020304}), hex("03 00 00 00 04 03 02 01")},
        {"transaction marker data", encodeTransactionMarker({0x01020304, "T.TCF"}),
         hex("04 03 02 01 54 2E 54 43 46 00")},
        {"marker data, empty name", encodeTransactionMarker({1, ""}), hex("01 00 00 00 00")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected)
            << c.name << ": " << printable(c.actual) << " != " << printable(c.expected);
}

TEST(RecordKeyTest, NumbersSortNumerically) {
    // The pairs straddle byte carries, where a wrong byte order shows: 255 and 256 encode as 00 00
    // 00 FF and 00 00 01 00, but low byte first they would be FF 00 00 00 and 00 01 00 00 and sort
    // the wrong way round.
    const std::uint32_t ascending[] = {0, 1, 255, 256, 65535, 65536, 0x00FFFFFF, 0xFDFFFFFF};
    for (std::size_t i = 0; i + 1 < std::size(ascending); ++i)
        EXPECT_LT(encodeNumber(ascending[i]), encodeNumber(ascending[i + 1])) << ascending[i];
    for (std::uint32_t n : ascending)
        EXPECT_EQ(decodeNumber(encodeNumber(n)), n);
    // Only exactly four bytes decode; a shorter or longer string gives nullopt.
    EXPECT_EQ(decodeNumber(hex("01 02 03")), std::nullopt);
    EXPECT_EQ(decodeNumber(hex("01 02 03 04 05")), std::nullopt);
}

// A table's records lie together: entries by key number, rows, statistics, definition, memo
// chunks; table names after the highest table, the transaction marker last.
TEST(RecordKeyTest, KindsSortInTheirOrder) {
    const KeyDescriptor highestKey = keyNumbered(kMaxKeyNumber, kKeyDuplicates);
    const std::uint32_t table = 0xFDFFFFFF;  // the highest number the issue counter gives
    // Neighbours are extremes: the largest key of one kind is followed by a small key of the next,
    // so an overlap breaks the order. Values of FF bytes under key 0 still precede the highest
    // key, because the key number comes before the value. Memo chunks compare by row, then memo,
    // then sequence.
    const std::vector<std::string> inOrder = {
        dataRecordKey(table - 1, 0xFFFFFFFF),
        makeKeyEntry(table, keyNumbered(0, 0), hex("FF FF"), 1).key,
        makeKeyEntry(table, highestKey, hex("FF FF FF FF"), 0xFFFFFFFF).key,
        dataRecordKey(table, 1),
        dataRecordKey(table, 0xFFFFFFFF),
        statisticsKey(table, 0),
        statisticsKey(table, kRowStatistics),
        definitionBlockKey(table, 0xFFFF),
        memoChunkKey(table, 1, 0, 0xFFFF),
        memoChunkKey(table, 1, 1, 0),
        memoChunkKey(table, 2, 0, 0),
        tableNameKey(""),
        tableNameKey("ZZZ"),
        transactionMarkerKey(),
    };
    EXPECT_TRUE(std::is_sorted(inOrder.begin(), inOrder.end()));
    // is_sorted accepts equal neighbours, so this also rules out two records sharing one key. In a
    // sorted list equal keys would be adjacent.
    EXPECT_EQ(std::adjacent_find(inOrder.begin(), inOrder.end()), inOrder.end());
}

TEST(RecordKeyTest, TableNamesIgnoreCase) {
    EXPECT_EQ(tableNameKey("Passwords"), tableNameKey("PASSWORDS"));
    EXPECT_EQ(tableNameKey("\xE4x"), "\xFE\xE4X");  // bytes outside a-z are kept
}

TEST(RecordKeyTest, ParsesRecordNumbersBack) {
    EXPECT_EQ(dataRecordNumber(dataRecordKey(7, 0x0A0B0C0D)), 0x0A0B0C0Du);
    EXPECT_EQ(dataRecordNumber(statisticsKey(7, kRowStatistics)), std::nullopt);
    // Cut to 9 bytes, the memo key is as long as a data record key, so only the kind byte, FC
    // instead of F3, tells them apart.
    EXPECT_EQ(dataRecordNumber(memoChunkKey(7, 1, 0, 0).substr(0, 9)), std::nullopt);

    EXPECT_EQ(memoChunkSequence(memoChunkKey(7, 1, 0, 0x0203)), 0x0203);
    EXPECT_EQ(memoChunkSequence(memoChunkPrefix(7, 1, 0)), std::nullopt);
    // The reverse case: 9 bytes plus "xyz" make the 12 of a memo chunk key, but the kind byte is
    // F3.
    EXPECT_EQ(memoChunkSequence(dataRecordKey(7, 1) + "xyz"), std::nullopt);

    // Both places of the record number are read back, from the data without duplicates and from
    // the end of the key with them.
    for (std::uint8_t flags : {std::uint8_t{0}, kKeyDuplicates}) {
        const KeyDescriptor key = keyNumbered(3, flags);
        for (std::uint32_t record : {1u, 0x01020304u, 0xFFFFFFFFu})
            EXPECT_EQ(keyEntryRecordNumber(key, makeKeyEntry(7, key, "value", record)), record);
    }
}

TEST(RecordKeyTest, RefusesDataCutShort) {
    const KeyDescriptor unique = keyNumbered(0, 0);
    const KeyDescriptor duplicates = keyNumbered(0, kKeyDuplicates);
    EXPECT_EQ(keyEntryRecordNumber(unique, {hex("00 00 00 07 00 61"), hex("05 00 00")}),
              std::nullopt);
    // This key has one byte after its five-byte prefix, too few for a record number. Taking the
    // last four bytes regardless would return 0x00070061, made partly of the table number.
    EXPECT_EQ(keyEntryRecordNumber(duplicates, {hex("00 00 00 07 00 61"), ""}), std::nullopt);

    const Statistics statistics{0xFFFFFFFF, 12};
    EXPECT_EQ(decodeStatistics(encodeStatistics(statistics)), statistics);
    // Statistics are exactly eight bytes, so seven and nine are both refused.
    EXPECT_EQ(decodeStatistics(hex("01 00 00 00 00 00 00")), std::nullopt);
    EXPECT_EQ(decodeStatistics(hex("01 00 00 00 00 00 00 00 00")), std::nullopt);

    const TransactionMarker marker{0xFFFFFFFF, "C:\\DATA\\T.TCF"};
    EXPECT_EQ(decodeTransactionMarker(encodeTransactionMarker(marker)), marker);
    EXPECT_EQ(decodeTransactionMarker(hex("01 00 00 00 41 42")), std::nullopt);  // no terminator
    EXPECT_EQ(decodeTransactionMarker(hex("01 00 00")), std::nullopt);
}

}  // namespace
}  // namespace vtx
