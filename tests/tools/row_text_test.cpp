// Rows as text values: every field type converts to text and back unchanged, a packed
// decimal lands in its nibbles, and each kind of value that does not fit is refused with its
// column named.
#include "tools/row_text.h"

#include <gtest/gtest.h>

#include "storage/descriptors.h"
#include "tests/support/declaration_builders.h"

namespace vtx::tool {
namespace {

using test::field;
using test::memo;

constexpr std::uint8_t t(FieldType type) {
    return static_cast<std::uint8_t>(type);
}

// One field of every stored type, an array and both kinds of memo.
TableDescriptors everyType() {
    Declaration d;
    d.fields = {
        field("RECORD", 0, 0, t(FieldType::Group), 60),
        field("BYTE", 1, 0, t(FieldType::UnsignedByte), 1),
        field("SHORT", 1, 1, t(FieldType::Short), 2),
        field("USHORT", 1, 3, t(FieldType::UnsignedShort), 2),
        field("LONG", 1, 5, t(FieldType::Long), 4),
        field("ULONG", 1, 9, t(FieldType::UnsignedLong), 4),
        field("SINGLE", 1, 13, t(FieldType::SingleFloat), 4),
        field("DOUBLE", 1, 17, t(FieldType::DoubleFloat), 8),
        field("AMOUNT", 1, 25, t(FieldType::PackedDecimal), 3),
        field("FIXED", 1, 28, t(FieldType::FixedString), 5),
        field("ZERO", 1, 33, t(FieldType::ZeroTerminatedString), 5),
        field("PREFIXED", 1, 38, t(FieldType::LengthPrefixedString), 5),
        field("COUNTS", 1, 43, t(FieldType::Short), 2),
    };
    d.fields[8].decimalPlaces = 2;
    d.fields[12].dimensions = {3};
    d.memos = {memo("NOTES", 10), memo("DATA", 4, kMemoBlob)};
    TableDescriptors descriptors;
    EXPECT_EQ(buildDescriptors(d, descriptors), kOk);
    return descriptors;
}

std::vector<std::string> names(const std::vector<TextColumn>& columns) {
    std::vector<std::string> out;
    for (const TextColumn& c : columns)
        out.push_back(c.name);
    return out;
}

TEST(RowText, EveryTypeComesBackAsItWasGiven) {
    const TableDescriptors descriptors = everyType();
    const std::vector<TextColumn> columns = textColumns(descriptors);
    EXPECT_EQ(names(columns),
              (std::vector<std::string>{"BYTE", "SHORT", "USHORT", "LONG", "ULONG", "SINGLE",
                                        "DOUBLE", "AMOUNT", "FIXED", "ZERO", "PREFIXED",
                                        "COUNTS[1]", "COUNTS[2]", "COUNTS[3]", "NOTES", "DATA"}));
    const std::vector<std::vector<std::string>> rows = {
        {"255", "-32768", "65535", "-2147483648", "4294967295", "1.5", "-0.25", "-123.45",
         " \xE2\x82\xAC x", "abcd", "\xC3\xA9t\xC3\xA9", "1", "-2", "3", "two\r\nlines", "00FF10"},
        {"0", "0", "0", "0", "0", "0", "0", "0.00", "", "", "", "0", "0", "0", "", ""},
        {"7", "1", "2", "3", "4", "0.125", "1e+20", "0.05", "12345", "a", "b", "0", "0", "0",
         "0123456789", "01020304"},
    };
    for (const std::vector<std::string>& values : rows) {
        Row row;
        ASSERT_EQ(rowFromText(descriptors, columns, values, row), "") << values[0];
        EXPECT_EQ(row.image.size(), 60u);
        EXPECT_EQ(rowToText(descriptors, columns, row), values) << values[0];
    }
}

TEST(RowText, APackedDecimalKeepsItsSignInTheFirstNibble) {
    const TableDescriptors descriptors = everyType();
    const std::vector<TextColumn> all = textColumns(descriptors);
    const std::vector<TextColumn> amount = {all[7]};
    struct Case {
        const char* text;
        const char* bytes;  // 3 bytes: sign nibble, then 5 digits
        const char* back;
    };
    const Case cases[] = {
        {"-12.5", "\xF0\x12\x50", "-12.50"}, {"12.5", "\x00\x12\x50", "12.50"},
        {"-0", "\x00\x00\x00", "0.00"},  // negative zero is zero
        {".5", "\x00\x00\x50", "0.50"},      {"999.99", "\x09\x99\x99", "999.99"},
    };
    for (const Case& c : cases) {
        Row row;
        ASSERT_EQ(rowFromText(descriptors, amount, std::vector<std::string>{c.text}, row), "")
            << c.text;
        EXPECT_EQ(row.image.substr(25, 3), std::string(c.bytes, 3)) << c.text;
        EXPECT_EQ(rowToText(descriptors, amount, row), std::vector<std::string>{c.back});
    }
}

TEST(RowText, ABlankRowHasSpacesInFixedStringsAndTextMemos) {
    const TableDescriptors descriptors = everyType();
    Row row;
    ASSERT_EQ(rowFromText(descriptors, {}, {}, row), "");
    EXPECT_EQ(row.image.substr(28, 5), "     ");
    EXPECT_EQ(row.image.substr(0, 28), std::string(28, '\0'));
    EXPECT_EQ(row.memos, (std::vector<std::string>{std::string(10, ' '), ""}));
}

TEST(RowText, RefusesWhatDoesNotFitAndNamesTheColumn) {
    const TableDescriptors descriptors = everyType();
    const std::vector<TextColumn> columns = textColumns(descriptors);
    struct Case {
        std::size_t column;
        std::string value;
        const char* why;
    };
    const Case cases[] = {
        {0, "256", "BYTE: out of range"},
        {1, "-32769", "SHORT: out of range"},
        {4, "-1", "ULONG: out of range"},
        {3, "99999999999999999999", "LONG: out of range"},
        {3, "12x", "LONG: not a whole number"},
        {3, "+1", "LONG: not a whole number"},
        {6, "one", "DOUBLE: not a number"},
        {7, "1.234", "AMOUNT: more than 2 digits after the decimal point"},
        {7, "1000", "AMOUNT: more than 5 digits"},
        {7, "1,5", "AMOUNT: not a decimal number"},
        {7, "-", "AMOUNT: not a decimal number"},
        {8, "sixty!", "FIXED: longer than 5 characters"},
        {8, "\xE4\xB8\xAD", "FIXED: U+4E2D is not a Windows-1252 character"},
        {8, "\xC3", "FIXED: malformed UTF-8 at byte 1"},
        {9, "abcde", "ZERO: longer than 4 characters"},  // one byte stays for the zero
        {9, std::string("a\0b", 3), "ZERO: holds a zero character"},
        {10, "abcde", "PREFIXED: longer than 4 characters"},
        {12, "70000", "COUNTS[2]: out of range"},
        {14, "eleven char", "NOTES: longer than 10 characters"},
        {15, "0102030405", "DATA: longer than 4 bytes"},
        {15, "ABC", "DATA: an odd number of hex digits"},
        {15, "GG", "DATA: not hex digits"},
    };
    for (const Case& c : cases) {
        Row row;
        EXPECT_EQ(rowFromText(descriptors, std::span(&columns[c.column], 1),
                              std::vector<std::string>{c.value}, row),
                  c.why)
            << c.value;
    }
}

}  // namespace
}  // namespace vtx::tool
