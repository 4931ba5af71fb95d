// The table definition as stored: a byte stream written from a table's descriptors, cut
// into definition blocks, and compared item by item with the declaration when a table opens.
//
//   item                                  width
//   format level                          u16     1, or 2 when any memo is a blob
//   record length                         u16
//   number of fields, memos, keys         3 x u16
//   per field:  type code                 u8
//               offset                    u16
//               name                      string
//               element count             u16
//               size                      u16
//               overlap flag              u16     0 or 1
//               field number              u16
//     types 10, 11:  decimal places       u8
//                    element size         u8
//     types 18-20:   size                 u16
//                    picture              string
//   per memo:   external name, name       2 x string
//               maximum size              u16
//               flags                     u16
//   per key:    external name, key name   2 x string
//               flags                     u8
//               component count           u16
//     per component: field number         u16
//                    descending           u16     0 or 1
//
// Integers are little-endian. A string is its characters followed by 00h; the empty string
// is 00h 00h and an absent string 00h 01h. Blocks hold 512 bytes each, the last the rest.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "storage/descriptors.h"
#include "vtx/error_codes.h"

namespace vtx {

inline constexpr std::size_t kDefinitionBlockSize = 512;

std::vector<std::uint8_t> encodeDefinition(const TableDescriptors& descriptors);

// The definition stream cut into blocks 0, 1, ...: all of 512 bytes but the last.
std::vector<std::vector<std::uint8_t>> definitionBlocks(const TableDescriptors& descriptors);

// Reads the descriptors back from a stored definition stream. False when the stream ends
// before its last item or a key names a field it does not have. Only what the stream holds
// is filled in: not the table's file attributes.
bool decodeDefinition(std::span<const std::uint8_t> stored, TableDescriptors& descriptors);

// Compares a stored definition stream with the one the declared descriptors produce.
// Returns 0 when they match, else 47. Bytes past the end of `stored` read as zero. The memo
// flags are not compared, and bit 4 (10h) of a key's flags may differ when the declaration
// sets it.
ErrorCode compareDefinition(std::span<const std::uint8_t> stored, const TableDescriptors& declared);

}  // namespace vtx
