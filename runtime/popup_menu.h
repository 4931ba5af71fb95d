// PopupMenu: a popup menu built from text.
//
// The text is a list of items separated by `|`; empty positions are ignored. An item `-` is a
// separator line. Otherwise an item may start with `~` (disabled), then with `+` (ticked) or
// `-` (not ticked); the rest is its text, in which `&` marks the hot key and `&&` stands for
// a plain `&`. Items are numbered 1, 2, 3 ... in order; separators take no number. Showing
// the menu answers the chosen item's number, or 0 when it is dismissed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct PopupMenuItem {
    int number = 0;  // 0 for a separator
    bool separator = false;
    bool disabled = false;
    bool ticked = false;
    std::string text;    // as written, after the prefixes
    std::string label;   // as shown: the `&` marks removed
    std::string hotKey;  // the character after the first `&`, or empty
};

class PopupMenu {
public:
    static PopupMenu parse(std::string_view text);

    const std::vector<PopupMenuItem>& items() const noexcept { return m_items; }
    int itemCount() const noexcept { return m_count; }
    // The answer for choosing item `number`: the number itself when the item exists and is
    // enabled, else 0 (nothing chosen).
    int choose(int number) const noexcept;

private:
    std::vector<PopupMenuItem> m_items;
    int m_count = 0;
};

}  // namespace rt
