// Upper-casing and comparing filter values.
#include "runtime/filter_text.h"

#include "text/ascii.h"

namespace rt {

char upperWindows1252(char c) {
    // Where char is signed, bytes from 80h up are negative and would miss the ranges below.
    const auto b = static_cast<unsigned char>(c);
    // Without the exception F7h would become D7h, the multiplication sign.
    if ((b >= 0x61 && b <= 0x7A) || (b >= 0xE0 && b <= 0xFE && b != 0xF7))
        return static_cast<char>(b - 0x20);
    switch (b) {
        case 0x9A:
        case 0x9C:
        case 0x9E:
            return static_cast<char>(b - 0x10);
        case 0xFF:
            return static_cast<char>(0x9F);
        default:
            return c;
    }
}

std::string upperWindows1252(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        c = upperWindows1252(c);
    return upper;
}

// A field holding only spaces therefore equals the empty text '', and "AB  " equals "AB" but not "
// AB".
bool sameText(std::string_view a, std::string_view b) {
    return txt::trimmedRight(a) == txt::trimmedRight(b);
}

}  // namespace rt
