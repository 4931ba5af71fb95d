// Encoding of key values from a row's fields, so that the unsigned byte order of the
// encoded values is the key's order, and the key entries built from them.
//
// The encoded value is the concatenation, in component order, of each component's
// encoding, each exactly as long as the component's field:
//
//   field type                    encoding
//   fixed string                  the field's bytes                       } then case folding
//   zero-terminated string        the characters up to the terminator,    } (case-insensitive
//                                 zero bytes up to the field size         } keys), then every
//   length-prefixed string        the n characters after length byte n,   } byte replaced by
//                                 zero bytes up to the field size         } its weight
//   short, long                   bytes reversed, top bit inverted
//   unsigned short, unsigned long bytes reversed
//   single, double float          bytes reversed; negative: every bit inverted, else the
//                                 sign bit set
//   packed decimal                negative (sign nibble not 0): sign nibble cleared and
//                                 every bit inverted; then the top bit inverted
//   unsigned byte, group, others  the field's bytes
//
// A descending component has every bit of its encoding inverted.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/descriptors.h"
#include "storage/record_keys.h"

namespace vtx {

using ByteMap = std::array<std::uint8_t, 256>;

constexpr ByteMap identityByteMap() {
    ByteMap map{};
    for (std::size_t b = 0; b < map.size(); ++b)
        map[b] = static_cast<std::uint8_t>(b);
    return map;
}

constexpr ByteMap lowerCaseFold() {
    ByteMap map = identityByteMap();
    for (std::uint8_t b = 'A'; b <= 'Z'; ++b)
        map[b] = static_cast<std::uint8_t>(b - 'A' + 'a');
    return map;
}

// The runtime's case and collation tables, as the string encodings use them.
struct KeyCollation {
    ByteMap caseFold = lowerCaseFold();  // applied for case-insensitive keys only
    ByteMap weight = identityByteMap();
};

// A-Z folded to a-z; every byte weighs itself.
inline constexpr KeyCollation kDefaultKeyCollation{};

// The encoded value of the key for a row. The row holds at least the record length, and
// every component names a field of the descriptors.
std::string encodeKeyValue(const TableDescriptors& table, const KeyDescriptor& key,
                           std::string_view row, const KeyCollation& collation);

// True when every component's field is blank in the row: a fixed string or group of only
// spaces, a zero-terminated or length-prefixed string with first byte 0, any other field of
// only zero bytes.
bool isBlankKey(const TableDescriptors& table, const KeyDescriptor& key, std::string_view row);

// The row's entry in the key; none when the key is optional and the row blank in it.
std::optional<KeyEntry> buildKeyEntry(std::uint32_t tableNumber, const TableDescriptors& table,
                                      const KeyDescriptor& key, std::string_view row,
                                      std::uint32_t record, const KeyCollation& collation);

}  // namespace vtx
