// The small table the driver tests work on: a name list. Fields NAME (string, 10) and GROUP
// (long); a NOTES memo of 100 bytes; key KEYNAME on NAME without duplicates.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "storage/table.h"
#include "tests/support/declaration_builders.h"
#include "text/ascii.h"
#include "vtx/declaration.h"

namespace vtx::test {

inline constexpr std::uint32_t kNameSize = 10;
inline constexpr std::uint32_t kNameListRecordLength = 14;
inline constexpr std::uint8_t kNameKey = 0;

inline Declaration nameListDeclaration(std::string fileName,
                                       std::uint8_t attributes = kAttributeCreate) {
    Declaration d;
    d.fileName = std::move(fileName);
    d.attributes = attributes;
    d.fields = {field("RECORD", 0, 0, kGroupType, kNameListRecordLength),
                field("NAME", 1, 0, kStringType, kNameSize), field("GROUP", 1, 10, kLongType, 4)};
    d.memos = {memo("NOTES", 100)};
    d.keys = {key("KEYNAME", 0, {{0, false}})};
    return d;
}

inline void setName(Row& row, std::string name) {
    name.resize(kNameSize, ' ');
    row.image.replace(0, kNameSize, name);
}

inline std::string nameOf(const Row& row) {
    return std::string(txt::trimmedRight(std::string_view(row.image).substr(0, kNameSize)));
}

}  // namespace vtx::test
