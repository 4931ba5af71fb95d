// Text conversion between Windows-1252, the character set of everything stored in the data
// files, and UTF-8, the text of the world around them (terminals, CSV files, the GUI).
//
//   byte        character
//   00h-7Fh     U+0000-U+007F
//   80h-9Fh     the Windows-1252 characters (€ ‚ ƒ „ … † ‡ ˆ ‰ Š ‹ Œ Ž ‘ ’ “ ” • – — ˜ ™ š › œ ž
//   Ÿ);
//               81h, 8Dh, 8Fh, 90h and 9Dh, which have none, stand for the C1 controls
//               U+0081, U+008D, U+008F, U+0090 and U+009D
//   A0h-FFh     U+00A0-U+00FF
//
// Every byte thus has a character, and every string of bytes comes back unchanged from a
// trip to UTF-8 and back. The other way, a character without a byte (U+0080, U+0100 and
// above, the C1 controls other than the five) or malformed UTF-8 is a failure, never
// replaced by something else.
#pragma once

#include <string>
#include <string_view>

namespace txt {

std::string utf8FromWindows1252(std::string_view bytes);

enum class Utf8Fault {
    None,
    Malformed,         // not well-formed UTF-8 (a stray or missing continuation byte, an
                       // overlong form, a surrogate, beyond U+10FFFF)
    NotInWindows1252,  // a character that Windows-1252 has no byte for
};

struct Windows1252Text {
    std::string bytes;  // complete only when fault is None
    Utf8Fault fault = Utf8Fault::None;
    char32_t character = 0;  // the character without a byte (NotInWindows1252)
    std::size_t offset = 0;  // where the fault begins in the UTF-8 text

    bool ok() const { return fault == Utf8Fault::None; }
};

Windows1252Text windows1252FromUtf8(std::string_view utf8);

// "malformed UTF-8 at byte 4", "U+4E2D is not a Windows-1252 character"; empty when ok.
std::string describeFault(const Windows1252Text& text);

}  // namespace txt
