// Tip numbers as the file holds them: packed decimal digits behind a sign nibble, a number
// too large for the field held at its largest, and numbers read from typed text.
#include "base/decimal_field.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "data/data_dictionary.h"

namespace app {
namespace {

class DecimalFieldTest : public testing::Test {
protected:
    vtx::Declaration m_tips = travoken::tipOfTheDayDeclaration();
    vtx::Row m_row;
    DecimalField m_field{m_row, m_tips.fields.at(1)};
};

TEST_F(DecimalFieldTest, NumbersAreDigitsBehindASignNibble) {
    using namespace std::string_literals;
    struct Case {
        std::int64_t number;
        std::string bytes;
        std::int64_t readBack;
    } const cases[] = {
        {0, "\x00\x00\x00\x00\x00\x00"s, 0},
        {8, "\x00\x00\x00\x00\x00\x08"s, 8},
        {125, "\x00\x00\x00\x00\x01\x25"s, 125},
        {-42, "\xF0\x00\x00\x00\x00\x42"s, -42},
        {99'999'999'999, "\x09\x99\x99\x99\x99\x99"s, 99'999'999'999},
        // Eleven digits are all the field has: one more stays at the largest.
        {100'000'000'000, "\x09\x99\x99\x99\x99\x99"s, 99'999'999'999},
    };
    for (const Case& c : cases) {
        m_field.set(c.number);
        EXPECT_EQ(m_row.image, c.bytes) << c.number;
        EXPECT_EQ(m_field.value(), c.readBack) << c.number;
    }
    EXPECT_EQ(m_field.largest(), 99'999'999'999);
}

TEST_F(DecimalFieldTest, TextGivesItsLeadingNumberAndOtherwiseZero) {
    struct Case {
        const char* text;
        std::int64_t number;
    } const cases[] = {
        {"3", 3},  {"  124", 124}, {"12ab", 12}, {"-7", -7},
        {"+5", 5}, {"x", 0},       {"", 0},      {"123456789012345678901234567890", 99'999'999'999},
    };
    for (const Case& c : cases) {
        m_field.setText(c.text);
        EXPECT_EQ(m_field.value(), c.number) << c.text;
        EXPECT_EQ(m_field.text(), std::to_string(c.number)) << c.text;
    }
}

}  // namespace
}  // namespace app
