// Short ways to write declarations in tests: a field, a memo and a key each in one call.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "vtx/declaration.h"

namespace vtx::test {

// Type codes of the fields tests declare.
inline constexpr std::uint8_t kLongType = static_cast<std::uint8_t>(FieldType::Long);
inline constexpr std::uint8_t kStringType = static_cast<std::uint8_t>(FieldType::FixedString);
inline constexpr std::uint8_t kGroupType = static_cast<std::uint8_t>(FieldType::Group);

// A field; level 0 is the record itself. String fields get the picture "@s<size>".
inline FieldDeclaration field(const char* name, int level, std::uint32_t offset, std::uint8_t type,
                              std::uint32_t size) {
    FieldDeclaration f;
    f.name = name;
    f.level = level;
    f.offset = offset;
    f.typeCode = type;
    f.elementSize = size;
    if (type == static_cast<std::uint8_t>(FieldType::FixedString))
        f.picture = "@s" + std::to_string(size);
    return f;
}

inline MemoDeclaration memo(const char* name, std::uint32_t size, std::uint16_t flags = 0) {
    MemoDeclaration m;
    m.name = name;
    m.size = size;
    m.flags = flags;
    return m;
}

inline KeyDeclaration key(const char* name, std::uint8_t flags,
                          std::vector<KeyComponentDeclaration> components = {}) {
    KeyDeclaration k;
    k.name = name;
    k.flags = flags;
    k.components = std::move(components);
    return k;
}

}  // namespace vtx::test
