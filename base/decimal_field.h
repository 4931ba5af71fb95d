// DecimalField: a whole-number packed decimal field of a thread's record buffer (a tip's
// number). The bytes hold binary-coded decimal digits, most significant first, after a sign
// nibble (0 for zero and positive numbers, F for negative ones):
//
//   byte 0        bytes 1 .. size-1
//   sign | digit  digit | digit ...      2 × size - 1 digits in all
//
// A number with more digits than the field holds is stored as the nearest one it holds, so a
// count that runs past the field's end stays at its largest number instead of wrapping to 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/data_files.h"

namespace app {

class DecimalField {
public:
    DecimalField(vtx::Row& row, const vtx::FieldDeclaration& field)
        : m_row(row), m_offset(field.offset), m_size(field.elementSize) {}

    std::int64_t value() const;
    void set(std::int64_t number);
    // The largest number the field holds.
    std::int64_t largest() const;

    // The number in digits, with a leading '-' when negative.
    std::string text() const { return std::to_string(value()); }
    // Reads a number from text as the runtime converts strings: leading blanks and a sign,
    // then digits up to the first other character; text without digits gives 0.
    void setText(std::string_view text) { set(numberIn(text)); }
    static std::int64_t numberIn(std::string_view text);

private:
    vtx::Row& m_row;
    std::uint32_t m_offset;
    std::uint32_t m_size;
};

}  // namespace app
