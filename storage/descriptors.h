// The descriptors the store works with, built from a declaration: one per field (the
// record itself excluded), memo and key. They decide how rows are laid out, how key values
// are encoded and what the stored table definition says.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "vtx/declaration.h"
#include "vtx/error_codes.h"
#include "vtx/field_codec.h"

namespace vtx {

struct FieldDescriptor {
    std::uint8_t typeCode = 0;
    std::uint32_t offset = 0;
    std::optional<std::string> name;
    std::uint32_t elementCount = 1;      // product of the array dimensions
    std::uint32_t size = 0;              // element size * element count
    bool overlaps = false;               // shares its bytes with fields declared before it
    std::uint16_t number = 0;            // 0-based position in the field descriptors
    std::uint8_t decimalPlaces = 0;      // packed decimals
    std::uint32_t elementSize = 0;       // packed decimals
    std::optional<std::string> picture;  // string fields

    // Packed decimals and the second decimal form (type 11) carry decimal places and
    // element size; the three string types carry a picture.
    bool isDecimal() const { return typeCode == 10 || typeCode == 11; }
    bool isString() const { return isStringType(type()); }
    // The type of a stored field; overlapping fields may carry other codes.
    FieldType type() const { return static_cast<FieldType>(typeCode); }
};

struct MemoDescriptor {
    std::optional<std::string> externalName;
    std::optional<std::string> name;
    std::uint32_t size = 0;
    std::uint16_t flags = 0;

    bool isBlob() const { return (flags & kMemoBlob) != 0; }
    bool isBinary() const { return (flags & kMemoBinary) != 0; }
};

struct KeyComponent {
    std::uint16_t field = 0;
    bool descending = false;
};

struct KeyDescriptor {
    std::uint8_t number = 0;  // position among the table's keys, from 0
    std::optional<std::string> externalName;
    std::optional<std::string> name;
    std::uint8_t flags = 0;
    std::vector<KeyComponent> components;
    std::uint32_t size = 0;  // sum of the sizes of the components' fields

    bool allowsDuplicates() const { return (flags & kKeyDuplicates) != 0; }
    bool isOptional() const { return (flags & kKeyOptional) != 0; }
    bool ignoresCase() const { return (flags & kKeyNoCase) != 0; }
    bool isStatic() const { return (flags & kKeyStatic) != 0; }
    bool isDynamic() const { return (flags & kKeyDynamic) != 0; }
};

struct TableDescriptors {
    std::uint32_t recordLength = 0;
    bool oem = false;
    std::vector<FieldDescriptor> fields;
    std::vector<MemoDescriptor> memos;
    std::vector<KeyDescriptor> keys;
};

// Builds the descriptors of a declaration. Returns 0, or 75 (the record is not a group, or
// a key component is an array field), 79 (a field of an unsupported type that overlaps
// nothing), 47 (beyond the limits: record length 15,104, 240 keys, 255 memos, memo size
// 64,000) or 8 (memory).
ErrorCode buildDescriptors(const Declaration& declaration, TableDescriptors& descriptors);

}  // namespace vtx
