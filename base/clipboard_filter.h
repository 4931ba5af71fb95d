// The clipboard filter: text copied from elsewhere often carries line breaks, tabs and runs
// of spaces that a login prompt will not take. FilterClipboard cleans the clipboard's text in
// place and remembers the result in ClipboardText.
//
// Works on Windows-1252 character codes, never on a locale's idea of letters: admissible are
// codes 31 to 90 (the unit separator, space, punctuation, digits, capitals) and 97 to 122 (the
// small letters); everything else goes. A space followed by a space goes; trailing spaces go.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {
class ThreadContext;
}

namespace app {

// The clipboard text is cut to this many characters before it is filtered.
inline constexpr std::size_t kClipboardBufferLength = 10000;
// ClipboardText keeps this many characters of the last text filtered or copied.
inline constexpr std::size_t kClipboardTextLength = 90;

std::string filterClipboardText(std::string_view text);

// Filters the clipboard's text in place, a secret as a secret; a clipboard without text ends
// up empty.
void FilterClipboard(rt::ThreadContext& context);

}  // namespace app
