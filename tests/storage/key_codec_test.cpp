// Key value encoding: the unsigned byte order of the encodings must be the key's order for
// every field type and direction; exact bytes of a few encodings; the blank-key rule; and
// the entries built for rows.
#include "storage/key_codec.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "tests/support/store_fixture.h"

namespace vtx {
namespace {

using test::printable;

// Field numbers of the test table.
enum : std::uint16_t {
    // These values double as indexes into kTable.fields and as the field numbers held in key
    // components, so they count up from 0 and must stay in the order of the layout array in
    // testTable.
    kUByte,
    kShort,
    kUShort,
    kLong,
    kULong,
    kSingle,
    kDouble,
    kDecimal,  // 5 digits in 3 bytes
    kFixed,
    kZeroTerminated,
    kLengthPrefixed,
    kGroup,
    // Not a field but the number of fields, 12, which sizes the layout array; new fields go above
    // it.
    kFieldCount
};

// One field of every stored type, laid out one after the other.
TableDescriptors testTable() {
    // Position decides which field a pair describes, so a new enumerator needs its pair at the
    // same place. Too many pairs do not compile, but too few do: the rest of the array is then
    // zero-initialized and yields fields of size 0.
    const std::pair<FieldType, std::uint32_t> layout[kFieldCount] = {
        {FieldType::UnsignedByte, 1},         {FieldType::Short, 2},
        {FieldType::UnsignedShort, 2},        {FieldType::Long, 4},
        {FieldType::UnsignedLong, 4},         {FieldType::SingleFloat, 4},
        {FieldType::DoubleFloat, 8},          {FieldType::PackedDecimal, 3},
        {FieldType::FixedString, 8},          {FieldType::ZeroTerminatedString, 8},
        {FieldType::LengthPrefixedString, 8}, {FieldType::Group, 4},
    };
    TableDescriptors table;
    for (const auto& [type, size] : layout) {
        FieldDescriptor field;
        field.typeCode = static_cast<std::uint8_t>(type);
        // The record length so far is where the next field starts, with no padding. Counting from
        // 0, the byte takes offset 0, the short 1, the unsigned short 3 and the long 5, so numbers
        // lie unaligned in the row and cannot be read through a cast pointer.
        field.offset = table.recordLength;
        // Both sizes are the same because each field holds a single element.
        field.size = field.elementSize = size;
        // Taken before the push_back, while the vector's size is still this field's own index; one
        // line later it would be one too high.
        field.number = static_cast<std::uint16_t>(table.fields.size());
        table.fields.push_back(field);
        table.recordLength += size;
    }
    return table;
}

// Built once during static initialization and shared by the helpers and tests below. keyOn and row
// read it, so neither may be called from the initializer of an object defined above it.
const TableDescriptors kTable = testTable();

// The fixed key number 2 reappears as the byte 02h in the entries that EntriesForRows expects. The
// flags belong to the key as a whole, while the direction belongs to each component.
KeyDescriptor keyOn(std::vector<KeyComponent> components, std::uint8_t flags = 0) {
    KeyDescriptor key;
    key.number = 2;
    key.flags = flags;
    key.components = std::move(components);
    // The sum runs over key.components because the parameter has been moved from. It is the length
    // an encoding must have: a fixed string and a long give 8 + 4 = 12. The field number indexes
    // the table unchecked, so it must be below kFieldCount.
    for (const KeyComponent& c : key.components)
        key.size += kTable.fields[c.field].size;
    return key;
}

KeyDescriptor ascendingOn(std::uint16_t field, std::uint8_t flags = 0) {
    // The second member of a component is its descending flag.
    return keyOn({{field, false}}, flags);
}

KeyDescriptor descendingOn(std::uint16_t field) {
    return keyOn({{field, true}});
}

// A row of zero bytes with the given fields set; a value shorter than its field leaves the
// rest of the field as it was.
std::string row(std::initializer_list<std::pair<std::uint16_t, std::string>> values) {
    // Starting from zero bytes makes unset numbers 0 and unset terminated or length-prefixed
    // strings empty. A fixed string left unset holds zeros, not spaces, which the blank-key rule
    // treats differently.
    std::string r(kTable.recordLength, '\0');
    // Replacing as many bytes as the value has keeps the row's length and the offsets behind it. A
    // value longer than its field would run into the next field. Values with zero bytes inside
    // need hex() or a std::string with an explicit length, since a plain literal ends at its first
    // zero.
    for (const auto& [field, bytes] : values)
        r.replace(kTable.fields[field].offset, bytes.size(), bytes);
    return r;
}

// Little-endian bytes of an integer or the IEEE image of a float, as rows store them.
template <typename T>
std::string stored(T value) {
    using Bits = std::conditional_t<
        sizeof(T) == 8, std::uint64_t,
        std::conditional_t<sizeof(T) == 4, std::uint32_t,
                           std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;
    // bit_cast demands a type of exactly the same size, which is why Bits is picked by sizeof(T).
    // It takes the bits unchanged, so -0.0 keeps its sign bit and stays distinct from 0.0.
    Bits bits = std::bit_cast<Bits>(value);
    std::string out;
    // The lowest byte goes first whatever the host's byte order: the short 256 (0100h) becomes 00
    // 01, and the long -2 becomes FE FF FF FF.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<char>(bits >> (8 * i)));
    return out;
}

std::string hex(std::string_view pairs) {
    std::string out;
    // Each step covers two digits and one separator, so the pairs of "F9 99 99" start at 0, 3 and
    // 6. The separator is skipped unread but must be there: "0102" would give the single byte 01h.
    // Text that is not hexadecimal at the start of a pair makes stoi throw.
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 3)
        out.push_back(static_cast<char>(std::stoi(std::string(pairs.substr(i, 2)), nullptr, 16)));
    return out;
}

// Collation that weighs 'z' below every other letter.
KeyCollation zFirst() {
    KeyCollation collation;
    // In ASCII this is 60h, one below 'a' (61h), so "zulu" comes before "alpha" in the collation
    // weights case, the reverse of their order under the default weights.
    collation.weight['z'] = 'a' - 1;
    return collation;
}

TEST(KeyCodecTest, EncodingsOrderAsTheKey) {
    struct Case {
        const char* name;
        KeyDescriptor key;
        // Rows in the key's ascending order; the rows of one group have equal values.
        std::vector<std::vector<std::string>> groups;
        // Cases that leave this out get the default weights; the collation weights case is the one
        // that sets it.
        KeyCollation collation = kDefaultKeyCollation;
    };
    using I16 = std::numeric_limits<std::int16_t>;
    using I32 = std::numeric_limits<std::int32_t>;
    using F32 = std::numeric_limits<float>;
    // Groups stand in key order, so descending cases list the largest value first: 5, 2, -3.
    // Neighbours are picked where a plain byte copy would misorder them, such as 255 and 256, or
    // -1 and 0. Rows sharing a group differ in bytes the key must ignore: D0 00 02 and B0 00 02
    // are both -2, between -12345 and -1, and text after a terminator or a prefixed length does
    // not count. A length byte of FFh acts like 7, the most its field can hold.
    const Case cases[] = {
        {"unsigned byte",
         ascendingOn(kUByte),
         {{row({{kUByte, hex("00")}})}, {row({{kUByte, "\x01"}})}, {row({{kUByte, "\xFF"}})}}},
        {"short",
         ascendingOn(kShort),
         {{row({{kShort, stored<std::int16_t>(I16::min())}})},
          {row({{kShort, stored<std::int16_t>(-1)}})},
          {row({{kShort, stored<std::int16_t>(0)}})},
          {row({{kShort, stored<std::int16_t>(1)}})},
          {row({{kShort, stored<std::int16_t>(256)}})},
          {row({{kShort, stored<std::int16_t>(I16::max())}})}}},
        {"unsigned short",
         ascendingOn(kUShort),
         {{row({{kUShort, stored<std::uint16_t>(0)}})},
          {row({{kUShort, stored<std::uint16_t>(255)}})},
          {row({{kUShort, stored<std::uint16_t>(256)}})},
          {row({{kUShort, stored<std::uint16_t>(65535)}})}}},
        {"long",
         ascendingOn(kLong),
         {{row({{kLong, stored<std::int32_t>(I32::min())}})},
          {row({{kLong, stored<std::int32_t>(-256)}})},
          {row({{kLong, stored<std::int32_t>(-1)}})},
          {row({{kLong, stored<std::int32_t>(0)}})},
          {row({{kLong, stored<std::int32_t>(255)}})},
          {row({{kLong, stored<std::int32_t>(I32::max())}})}}},
        {"descending long",
         descendingOn(kLong),
         {{row({{kLong, stored<std::int32_t>(5)}})},
          {row({{kLong, stored<std::int32_t>(2)}})},
          {row({{kLong, stored<std::int32_t>(-3)}})}}},
        {"unsigned long",
         ascendingOn(kULong),
         {{row({{kULong, stored<std::uint32_t>(0)}})},
          {row({{kULong, stored<std::uint32_t>(255)}})},
          {row({{kULong, stored<std::uint32_t>(65536)}})},
          {row({{kULong, stored<std::uint32_t>(0xFFFFFFFF)}})}}},
        {"single float",
         ascendingOn(kSingle),
         {{row({{kSingle, stored(-F32::infinity())}})},
          {row({{kSingle, stored(-3.5f)}})},
          {row({{kSingle, stored(-0.25f)}})},
          {row({{kSingle, stored(0.0f)}})},
          {row({{kSingle, stored(F32::denorm_min())}})},
          {row({{kSingle, stored(2.0f)}})},
          {row({{kSingle, stored(1e30f)}})}}},
        {"double float",
         ascendingOn(kDouble),
         {{row({{kDouble, stored(-1e300)}})},
          {row({{kDouble, stored(-2.5)}})},
          {row({{kDouble, stored(-1.0)}})},
          {row({{kDouble, stored(-1e-300)}})},
          {row({{kDouble, stored(0.0)}})},
          {row({{kDouble, stored(3.0)}})},
          {row({{kDouble, stored(1e300)}})}}},
        {"descending double float",
         descendingOn(kDouble),
         {{row({{kDouble, stored(3.0)}})},
          {row({{kDouble, stored(0.0)}})},
          {row({{kDouble, stored(-1.0)}})},
          {row({{kDouble, stored(-2.5)}})}}},
        {"packed decimal",
         ascendingOn(kDecimal),
         {{row({{kDecimal, hex("F9 99 99")}})},
          {row({{kDecimal, hex("F1 23 45")}})},
          {row({{kDecimal, hex("D0 00 02")}}), row({{kDecimal, hex("B0 00 02")}})},
          {row({{kDecimal, hex("F0 00 01")}})},
          {row({{kDecimal, hex("00 00 00")}})},
          {row({{kDecimal, hex("00 00 01")}})},
          {row({{kDecimal, hex("01 23 45")}})},
          {row({{kDecimal, hex("09 99 99")}})}}},
        {"descending packed decimal",
         descendingOn(kDecimal),
         {{row({{kDecimal, hex("01 23 45")}})},
          {row({{kDecimal, hex("00 00 01")}})},
          {row({{kDecimal, hex("00 00 00")}})},
          {row({{kDecimal, hex("F0 00 01")}})},
          {row({{kDecimal, hex("F1 23 45")}})}}},
        {"fixed string",
         ascendingOn(kFixed),
         {{row({{kFixed, "ALPHA   "}})},
          {row({{kFixed, "Alpha   "}})},
          {row({{kFixed, "Beta    "}})},
          {row({{kFixed, "alpha   "}})}}},
        {"case-insensitive fixed string",
         ascendingOn(kFixed, kKeyNoCase),
         {{row({{kFixed, "Alpha   "}}), row({{kFixed, "ALPHA   "}}), row({{kFixed, "alpha   "}})},
          {row({{kFixed, "Beta    "}})},
          {row({{kFixed, "zulu    "}})}}},
        {"collation weights",
         ascendingOn(kFixed),
         {{row({{kFixed, "zulu    "}})}, {row({{kFixed, "alpha   "}})}},
         zFirst()},
        {"zero-terminated string",
         ascendingOn(kZeroTerminated),
         {{row({{kZeroTerminated, std::string("\0garbage", 8)}})},
          {row({{kZeroTerminated, std::string("ab\0xxxxx", 8)}}),
           row({{kZeroTerminated, std::string("ab\0yyyyy", 8)}})},
          {row({{kZeroTerminated, "abc"}})},
          {row({{kZeroTerminated, "abdefghi"}})}}},  // no terminator within the field
        {"length-prefixed string",
         ascendingOn(kLengthPrefixed),
         {{row({{kLengthPrefixed, std::string("\0zzzzzzz", 8)}})},
          {row({{kLengthPrefixed,
                 "\x02"
                 "abzzzzz"}}),
           row({{kLengthPrefixed,
                 "\x02"
                 "ab"}})},
          {row({{kLengthPrefixed,
                 "\x03"
                 "abc"}})},
          {row({{kLengthPrefixed,
                 "\x07"
                 "abcdefg"}}),
           row({{kLengthPrefixed,
                 "\xFF"
                 "abcdefg"}})}}},  // length beyond the field
        {"group",
         ascendingOn(kGroup),
         {{row({{kGroup, hex("00 00 00 01")}})},
          {row({{kGroup, hex("00 00 01 00")}})},
          {row({{kGroup, hex("FF 00 00 00")}})}}},
        {"string, then long descending",
         keyOn({{kFixed, false}, {kLong, true}}, kKeyNoCase),
         {{row({{kFixed, "alpha   "}, {kLong, stored<std::int32_t>(9)}})},
          {row({{kFixed, "ALPHA   "}, {kLong, stored<std::int32_t>(1)}}),
           row({{kFixed, "Alpha   "}, {kLong, stored<std::int32_t>(1)}})},
          {row({{kFixed, "alpha   "}, {kLong, stored<std::int32_t>(-1)}})},
          {row({{kFixed, "beta    "}, {kLong, stored<std::int32_t>(100)}})}}},
    };
    for (const Case& c : cases) {
        // Declared inside the loop so that no case is compared with the last group of the case
        // before it.
        std::string previous;
        for (std::size_t g = 0; g < c.groups.size(); ++g) {
            // The first row stands for its whole group, so a group may not be empty.
            const std::string first = encodeKeyValue(kTable, c.key, c.groups[g][0], c.collation);
            // The length must match even where a string ends early, since the encoding is padded
            // to the full field size. In a key of several components, this keeps the later ones at
            // fixed positions.
            EXPECT_EQ(first.size(), c.key.size) << c.name << ", group " << g;
            if (g > 0) {
                // std::string compares its chars as unsigned bytes, so 80h sorts above 7Fh as the
                // encoding needs. Comparing neighbours is enough, because order between adjacent
                // groups carries over to the rest.
                EXPECT_LT(previous, first)
                    << c.name << ": group " << g - 1 << " " << printable(previous)
                    << " is not below group " << g << " " << printable(first);
            }
            // Equal values must give identical bytes, not merely neighbouring ones; otherwise rows
            // that differ in case or in leftover text would count as different keys.
            for (const std::string& r : c.groups[g])
                EXPECT_EQ(encodeKeyValue(kTable, c.key, r, c.collation), first)
                    << c.name << ", group " << g;
            previous = first;
        }
    }
}

// The encodings are part of the file format, not only their order.
TEST(KeyCodecTest, ExactEncodings) {
    // An order test alone would still pass if, say, every byte were shifted alike, so these
    // expected bytes are written out by hand.
    struct Case {
        const char* name;
        KeyDescriptor key;
        std::string row;
        std::string expected;
    };
    // Numbers turn big-endian with the sign bit flipped: the short 1 is 00 01, then 80 01, and -1
    // is FF FF, then 7F FF. Descending inverts every bit, so 80 01 becomes 7F FE. The float 1.0 is
    // 3F 80 00 00 and gains the top bit, BF 80 00 00, while -1.0 is inverted whole, from BF 80 00
    // 00 to 40 7F FF FF. Decimal -123 is the inverse of 123: 80 01 23 against 7F FE DC. In the
    // last case the second component follows directly: 05, then 0 descending as 7F FF.
    const Case cases[] = {
        {"short 1", ascendingOn(kShort), row({{kShort, stored<std::int16_t>(1)}}), hex("80 01")},
        {"short -1", ascendingOn(kShort), row({{kShort, stored<std::int16_t>(-1)}}), hex("7F FF")},
        {"descending short 1", descendingOn(kShort), row({{kShort, stored<std::int16_t>(1)}}),
         hex("7F FE")},
        {"unsigned short", ascendingOn(kUShort), row({{kUShort, hex("02 01")}}), hex("01 02")},
        {"long -2", ascendingOn(kLong), row({{kLong, stored<std::int32_t>(-2)}}),
         hex("7F FF FF FE")},
        {"single 1.0", ascendingOn(kSingle), row({{kSingle, stored(1.0f)}}), hex("BF 80 00 00")},
        {"single -1.0", ascendingOn(kSingle), row({{kSingle, stored(-1.0f)}}), hex("40 7F FF FF")},
        {"descending single -1.0", descendingOn(kSingle), row({{kSingle, stored(-1.0f)}}),
         hex("BF 80 00 00")},
        {"decimal 123", ascendingOn(kDecimal), row({{kDecimal, hex("00 01 23")}}), hex("80 01 23")},
        {"decimal -123", ascendingOn(kDecimal), row({{kDecimal, hex("F0 01 23")}}),
         hex("7F FE DC")},
        {"zero-terminated", ascendingOn(kZeroTerminated),
         row({{kZeroTerminated, std::string("Ab\0xyzuv", 8)}}), hex("41 62 00 00 00 00 00 00")},
        {"length-prefixed", ascendingOn(kLengthPrefixed, kKeyNoCase),
         row({{kLengthPrefixed,
               "\x02"
               "ABxyzuv"}}),
         hex("61 62 00 00 00 00 00 00")},
        {"fixed, case-insensitive", ascendingOn(kFixed, kKeyNoCase), row({{kFixed, "Ab[Z]   "}}),
         "ab[z]   "},
        {"group keeps case", ascendingOn(kGroup, kKeyNoCase), row({{kGroup, "AbCd"}}), "AbCd"},
        {"two components", keyOn({{kUByte, false}, {kShort, true}}),
         row({{kUByte, "\x05"}, {kShort, stored<std::int16_t>(0)}}), hex("05 7F FF")},
    };
    for (const Case& c : cases) {
        const std::string actual = encodeKeyValue(kTable, c.key, c.row, kDefaultKeyCollation);
        // The comparison covers length and embedded zero bytes, so zero padding after a short
        // string must be present too. printable is there because most encodings are not readable
        // text.
        EXPECT_EQ(actual, c.expected)
            << c.name << ": " << printable(actual) << " != " << printable(c.expected);
    }
}

// Blank depends on the type: all spaces for fixed strings and groups, length zero for terminated
// and length-prefixed strings, all zero bytes for numbers. Spaces in a terminated string are
// therefore a value, and so are zeros in a fixed string.
TEST(KeyCodecTest, BlankKeys) {
    struct Case {
        const char* name;
        KeyDescriptor key;
        std::string row;
        bool blank;
    };
    // The long 256 is stored as 00 01 00 00, so looking at the first byte alone would wrongly find
    // it blank. Negative zero equals 0 as a number but has sign bits set, so it is not blank. A
    // key of several components is blank when all of them are: one "x" in the second string is
    // enough to make it a value.
    const Case cases[] = {
        {"fixed string of spaces", ascendingOn(kFixed), row({{kFixed, "        "}}), true},
        {"fixed string with a letter", ascendingOn(kFixed), row({{kFixed, "       x"}}), false},
        {"fixed string of zeros", ascendingOn(kFixed), row({}), false},
        {"group of spaces", ascendingOn(kGroup), row({{kGroup, "    "}}), true},
        {"group of zeros", ascendingOn(kGroup), row({}), false},
        {"zero-terminated, empty", ascendingOn(kZeroTerminated),
         row({{kZeroTerminated, std::string("\0garbage", 8)}}), true},
        {"zero-terminated of spaces", ascendingOn(kZeroTerminated), row({{kZeroTerminated, "   "}}),
         false},
        {"length-prefixed, empty", ascendingOn(kLengthPrefixed),
         row({{kLengthPrefixed, std::string("\0garbage", 8)}}), true},
        {"length-prefixed 1", ascendingOn(kLengthPrefixed), row({{kLengthPrefixed, "\x01 "}}),
         false},
        {"long 0", ascendingOn(kLong), row({}), true},
        {"long 256", ascendingOn(kLong), row({{kLong, stored<std::int32_t>(256)}}), false},
        {"double 0.0", ascendingOn(kDouble), row({{kDouble, stored(0.0)}}), true},
        {"double -0.0", ascendingOn(kDouble), row({{kDouble, stored(-0.0)}}), false},
        {"decimal 0", ascendingOn(kDecimal), row({}), true},
        {"decimal -0", ascendingOn(kDecimal), row({{kDecimal, hex("F0 00 00")}}), false},
        {"two blank strings", keyOn({{kFixed, false}, {kZeroTerminated, true}}),
         row({{kFixed, "        "}}), true},
        {"one of two strings set", keyOn({{kFixed, false}, {kZeroTerminated, false}}),
         row({{kFixed, "        "}, {kZeroTerminated, "x"}}), false},
    };
    // The blank test takes the row itself, not its encoding, in which a long 0 would no longer be
    // all zero bytes.
    for (const Case& c : cases)
        EXPECT_EQ(isBlankKey(kTable, c.key, c.row), c.blank) << c.name;
}

TEST(KeyCodecTest, EntriesForRows) {
    const std::string blankRow = row({{kFixed, "        "}});
    const std::string namedRow = row({{kFixed, "Alpha   "}});

    // An optional key leaves blank rows out of the index, shown by an empty result rather than an
    // entry with a blank value.
    EXPECT_EQ(buildKeyEntry(7, kTable, ascendingOn(kFixed, kKeyOptional), blankRow, 5,
                            kDefaultKeyCollation),
              std::nullopt);
    // A key that is not optional has an entry for a blank row too.
    const auto blankEntry =
        buildKeyEntry(7, kTable, ascendingOn(kFixed), blankRow, 5, kDefaultKeyCollation);
    // Has to stop the test, since the lines after it dereference the optional.
    ASSERT_TRUE(blankEntry.has_value());
    // The key is the table number 7 in four big-endian bytes, the key number 2 in one byte, then
    // the encoded value. The entries of one key of one table thus share a prefix and sort
    // together.
    EXPECT_EQ(blankEntry->key, hex("00 00 00 07 02") + "        ");
    // Without duplicates the record number 5 is the entry's data, in little-endian order, and is
    // no part of the key.
    EXPECT_EQ(blankEntry->data, hex("05 00 00 00"));

    // With duplicates allowed the record number moves to the end of the key, which keeps entries
    // of equal values distinct.
    const KeyDescriptor duplicates =
        ascendingOn(kFixed, kKeyOptional | kKeyDuplicates | kKeyNoCase);
    const auto entry = buildKeyEntry(7, kTable, duplicates, namedRow, 0x0102, kDefaultKeyCollation);
    ASSERT_TRUE(entry.has_value());
    // Here the number is big-endian, 00 00 01 02, so equal values sort by record number;
    // little-endian bytes would put 256 before 1. The name is in lower case because of kKeyNoCase.
    EXPECT_EQ(entry->key, hex("00 00 00 07 02") + "alpha   " + hex("00 00 01 02"));
    EXPECT_EQ(entry->data, "");
    // The descriptor is passed along because its flags decide whether the number sits in the key
    // or in the data; this reads it back from the end of the key.
    EXPECT_EQ(keyEntryRecordNumber(duplicates, *entry), 0x0102u);
}

}  // namespace
}  // namespace vtx
