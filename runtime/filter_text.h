// The text rules of filter comparisons, as the program compares strings everywhere: values
// are fixed-length and padded with spaces, so trailing spaces never count, while case does.
// UPPER works on Windows-1252 bytes, the character set of the data files:
//
//   lower          upper         note
//   61h-7Ah        41h-5Ah       a-z
//   E0h-FEh        C0h-DEh       à-þ, except F7h (÷), which has no case
//   9Ah 9Ch 9Eh    8Ah 8Ch 8Eh   š œ ž
//   FFh            9Fh           ÿ
//
// Every other byte (µ and ß among them, whose capitals Windows-1252 lacks) stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace rt {

char upperWindows1252(char c);
std::string upperWindows1252(std::string_view text);

// Whether two values are equal once trailing spaces are removed from both.
bool sameText(std::string_view a, std::string_view b);

}  // namespace rt
