// Character counting on UTF-8 text, for the pictures that measure their fields in
// characters. A byte that does not continue a sequence starts a character, so malformed
// text is still counted and cut without reading past its end.
#pragma once

#include <cstddef>
#include <string_view>

namespace rt {

inline bool isUtf8Continuation(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

inline std::size_t utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char byte : text)
        if (!isUtf8Continuation(byte)) ++count;
    return count;
}

// The first `count` characters of text.
inline std::string_view utf8Prefix(std::string_view text, std::size_t count) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isUtf8Continuation(text[i])) continue;
        if (count == 0) return text.substr(0, i);
        --count;
    }
    return text;
}

}  // namespace rt
