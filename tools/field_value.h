// Decoding the values of a row by its descriptors, shared by the tool's output formats.
//
//   type                          value                                          kind
//   1, 2, 3, 6, 7 integers        decimal                                        Number
//   8, 9 floats                   9 or 17 significant digits: reads back exact  Number
//   10 packed decimal             decimal with its decimal point, "-12.50"       Decimal
//   18, 19, 20 strings            without padding (trailing spaces, terminator,  Text
//                                 length byte), converted to UTF-8
//   any other type                hex, two upper-case digits per byte            Hex
//   text memo                     without trailing spaces, converted to UTF-8    Text
//   blob                          hex                                            Hex
//
// A numeric value cut short by the end of the row is shown as hex.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/descriptors.h"

namespace vtx::tool {

struct FieldValue {
    enum class Kind { Number, Decimal, Text, Hex };
    Kind kind = Kind::Text;
    std::string text;  // UTF-8
};

// The bytes of one element of a field.
std::size_t elementSizeOf(const FieldDescriptor& field);

// One value per element (one for a plain field); none when the field lies beyond the row.
std::vector<FieldValue> decodeField(const FieldDescriptor& field, std::string_view image);
FieldValue decodeMemo(const MemoDescriptor& memo, std::string_view value);

std::string hexText(std::string_view bytes);

}  // namespace vtx::tool
