// A table's declaration as a program hands it to the store: its file, owner password and
// attributes, the fields of its record, its memos and its keys.
//
// Fields are listed in declaration order, the record itself first (a group that spans the
// whole record). Nesting levels say which fields a group contains: a field belongs to the
// nearest group before it with a lower level.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vtx {

// Type codes of fields.
enum class FieldType : std::uint8_t {
    UnsignedByte = 1,
    Short = 2,
    UnsignedShort = 3,
    Long = 6,
    UnsignedLong = 7,
    SingleFloat = 8,
    DoubleFloat = 9,
    PackedDecimal = 10,
    FixedString = 18,
    ZeroTerminatedString = 19,
    LengthPrefixedString = 20,
    Group = 22,
};

struct FieldDeclaration {
    std::optional<std::string> name;        // absent: the field has no name
    int level = 1;                          // nesting level; the record itself is level 0
    std::uint32_t offset = 0;               // in the row
    std::uint8_t typeCode = 0;              // a FieldType, or another code for overlapping fields
    std::uint32_t elementSize = 0;          // bytes of one element
    std::vector<std::uint32_t> dimensions;  // array dimensions; empty for a plain field
    std::uint8_t decimalPlaces = 0;         // packed decimals: digits after the point
    std::optional<std::string> picture;     // display picture of string fields
};

// Memo flags.
inline constexpr std::uint16_t kMemoBinary = 0x02;
inline constexpr std::uint16_t kMemoBlob = 0x04;

struct MemoDeclaration {
    std::optional<std::string> externalName;
    std::optional<std::string> name;
    std::uint32_t size = 0;  // maximum size in bytes
    std::uint16_t flags = 0;
};

// Key flags.
inline constexpr std::uint8_t kKeyDuplicates = 0x01;
inline constexpr std::uint8_t kKeyOptional = 0x02;
inline constexpr std::uint8_t kKeyNoCase = 0x04;
inline constexpr std::uint8_t kKeyReserved08 = 0x08;
inline constexpr std::uint8_t kKeyUncompared10 = 0x10;
inline constexpr std::uint8_t kKeyStatic = 0x20;
inline constexpr std::uint8_t kKeyDynamic = 0x40;

struct KeyComponentDeclaration {
    std::uint16_t field = 0;  // 0-based number among the fields after the record itself
    bool descending = false;
};

struct KeyDeclaration {
    std::optional<std::string> externalName;
    std::optional<std::string> name;
    std::uint8_t flags = 0;
    std::vector<KeyComponentDeclaration> components;
};

// File attributes.
inline constexpr std::uint8_t kAttributeCreate = 0x04;
inline constexpr std::uint8_t kAttributeOem = 0x20;

struct Declaration {
    std::string fileName;       // file part, optionally followed by "\!" and a table name
    std::string ownerPassword;  // empty: the file is not enciphered
    std::uint8_t attributes = 0;
    std::vector<FieldDeclaration> fields;  // fields[0] is the record itself
    std::vector<MemoDeclaration> memos;
    std::vector<KeyDeclaration> keys;
};

}  // namespace vtx
