// A row as text values, one per column, for CSV: the columns of a table are its fields in
// declaration order (groups left out, an array one column per element, NAME[1], NAME[2],
// ...), then its memos. Values are decoded as field_value.h says; this file also turns
// such text back into the stored form.
//
// Converting text to a row starts from a blank row (fixed strings spaces, every other
// byte zero, text memos spaces, blobs empty) and sets the given columns in order. A value
// is refused, never altered, when it does not convert:
//
//   column of               takes                          refused when
//   an integer              decimal, "-" for signed types  out of range, not a number
//   a float                 decimal or exponent form       not a number
//   a packed decimal        "-12.5", at most its decimals  too many digits either side
//   a string or text memo   UTF-8 text                     longer than the field or memo
//                                                          (a zero-terminated string keeps
//                                                          a byte for its zero), a character
//                                                          outside Windows-1252
//   a blob, other types     hex                            odd or non-hex digits; a blob
//                                                          beyond its size, another type
//                                                          not exactly its size
//
// An empty value leaves the column blank (zero for numbers).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "storage/descriptors.h"
#include "storage/table.h"

namespace vtx::tool {

struct TextColumn {
    enum class Source { Field, Memo };
    std::string name;
    Source source = Source::Field;
    std::size_t index = 0;    // among the fields or the memos
    std::size_t element = 0;  // of an array, from 0
};

std::vector<TextColumn> textColumns(const TableDescriptors& descriptors);

// One value per column.
std::vector<std::string> rowToText(const TableDescriptors& descriptors,
                                   std::span<const TextColumn> columns, const Row& row);

// Sets values[i] into columns[i] of a blank row. Returns why a value is refused, naming its
// column ("P_:SERVICE: longer than 30 characters"); empty when the row is made.
std::string rowFromText(const TableDescriptors& descriptors, std::span<const TextColumn> columns,
                        std::span<const std::string> values, Row& row);

}  // namespace vtx::tool
