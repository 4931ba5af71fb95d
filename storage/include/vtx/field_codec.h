// The byte forms of the field types: how wide a number is, where a string field's characters
// lie and how they are written back, and what counts as a blank value. The one place that
// knows what each type stores; the key codec, the filters and the tools read and write field
// bytes through it.
//
//   type                    characters                          padding   blank
//   FixedString             every byte of the field             spaces    all spaces
//   ZeroTerminatedString    up to the first zero byte           zeros     empty
//   LengthPrefixedString    as many as the first byte says,     zeros     empty
//                           cut at the field's end
//   Group                   every byte of the field             -         all spaces
//   numbers                 -                                   -         all zero
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "vtx/declaration.h"

namespace vtx {

bool isStringType(FieldType type);

// Bytes of one value of a fixed-width number type (byte, short, long, the floats); 0 for the
// other types.
std::size_t numberWidth(FieldType type);

// The characters of a string field's bytes; any other type's bytes as they are.
std::string_view storedCharacters(FieldType type, std::string_view bytes);

// How many characters a string field of `size` bytes can hold.
std::size_t characterCapacity(FieldType type, std::size_t size);

// Writes characters into a string field, padded as its type pads. The caller keeps them
// within characterCapacity (and, for a zero-terminated string, free of zero bytes).
void storeCharacters(FieldType type, std::string_view characters, std::span<char> field);

bool isBlankValue(FieldType type, std::string_view bytes);

}  // namespace vtx
