// The field types' byte forms: where a string's characters lie, what a blank value is, and
// writing characters back within a field's capacity.
#include "vtx/field_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace vtx {
namespace {

using namespace std::string_literals;

// Each test walks a table of cases or a few direct calls, with no state shared between them. The
// first reads raw field bytes through storedCharacters and isBlankValue, the second goes the other
// way through storeCharacters and reads the result back, and the third checks widths alone.
// Literals with an embedded zero carry the s suffix, since a plain literal turned into a
// std::string would end at that zero.
TEST(FieldCodec, CharactersAndBlankValuesOfEachType) {
    struct Case {
        FieldType type;
        std::string bytes;
        std::string characters;
        bool blank;
    };
    // The length byte stands in a literal of its own because a, b and c are hex digits, so
    // "\x02abc" would be read as one escape.
    const Case cases[] = {
        {FieldType::FixedString, "ab  ", "ab  ", false},
        {FieldType::FixedString, "    ", "    ", true},
        {FieldType::Group, "    ", "    ", true},
        {FieldType::ZeroTerminatedString, "ab\0cd"s, "ab", false},
        {FieldType::ZeroTerminatedString, "\0bc"s, "", true},
        {FieldType::ZeroTerminatedString, "abc", "abc", false},  // no terminator: the field
        {FieldType::LengthPrefixedString,
         "\x02"
         "abc",
         "ab", false},
        {FieldType::LengthPrefixedString,
         "\x09"
         "abc",
         "abc", false},  // cut at the field's end
        {FieldType::LengthPrefixedString, "\0abc"s, "", true},
        {FieldType::LengthPrefixedString, "", "", true},
        {FieldType::Long, "\0\0\0\0"s, "\0\0\0\0"s, true},
        {FieldType::Long, "\0\1\0\0"s, "\0\1\0\0"s, false},
        {FieldType::DoubleFloat, "        ", "        ", false},  // spaces are not a zero
    };
    for (const Case& c : cases) {
        const std::string where = std::to_string(static_cast<int>(c.type)) + " '" + c.bytes + "'";
        EXPECT_EQ(storedCharacters(c.type, c.bytes), c.characters) << where;
        EXPECT_EQ(isBlankValue(c.type, c.bytes), c.blank) << where;
    }
}

TEST(FieldCodec, StoredCharactersComeBackPaddedAsTheTypePads) {
    struct Case {
        FieldType type;
        std::size_t capacity;
        std::string stored;  // "ab" in a field of 5 bytes
    };
    // Of the 5 bytes, the terminator or the length byte takes one, which leaves 4 for characters.
    const Case cases[] = {
        {FieldType::FixedString, 5, "ab   "},
        {FieldType::ZeroTerminatedString, 4, "ab\0\0\0"s},
        {FieldType::LengthPrefixedString, 4,
         "\x02"
         "ab\0\0"s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(characterCapacity(c.type, 5), c.capacity);
        // The field starts full of x, so a byte that storeCharacters left untouched would show in
        // the comparison.
        std::string field(5, 'x');
        storeCharacters(c.type, "ab", field);
        EXPECT_EQ(field, c.stored);
        // Only two characters are compared, because a FixedString gives its padding back too.
        EXPECT_EQ(storedCharacters(c.type, field).substr(0, 2), "ab");
    }
    // One length byte counts no further than 255, however long the field is.
    EXPECT_EQ(characterCapacity(FieldType::LengthPrefixedString, 1000), 255u);
    // With no byte for the terminator the capacity stays at 0 and must not wrap below it.
    EXPECT_EQ(characterCapacity(FieldType::ZeroTerminatedString, 0), 0u);
    std::string none;
    storeCharacters(FieldType::LengthPrefixedString, "", none);  // an empty field stays empty
    EXPECT_TRUE(none.empty());
}

TEST(FieldCodec, NumberWidths) {
    EXPECT_EQ(numberWidth(FieldType::UnsignedByte), 1u);
    EXPECT_EQ(numberWidth(FieldType::Short), 2u);
    EXPECT_EQ(numberWidth(FieldType::UnsignedLong), 4u);
    EXPECT_EQ(numberWidth(FieldType::SingleFloat), 4u);
    EXPECT_EQ(numberWidth(FieldType::DoubleFloat), 8u);
    // Zero is the answer for types without a fixed number width, packed decimals included.
    EXPECT_EQ(numberWidth(FieldType::PackedDecimal), 0u);
    EXPECT_EQ(numberWidth(FieldType::FixedString), 0u);
}

}  // namespace
}  // namespace vtx
