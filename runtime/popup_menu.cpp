// Parsing popup menu text.
#include "runtime/popup_menu.h"

#include "runtime/utf8_text.h"

namespace rt {

namespace {

// Fills the label and hot key of an item from its text.
void readHotKey(PopupMenuItem& item) {
    std::string_view text = item.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A `&` with nothing after it marks no key and stays in the label as it is.
        if (text[i] != '&' || i + 1 == text.size()) {
            item.label += text[i];
            continue;
        }
        ++i;
        if (text[i] == '&') {
            item.label += '&';
            continue;
        }
        std::string_view key = utf8Prefix(text.substr(i), 1);
        // Only the first mark sets the hot key; later ones just drop out of the label, so "&Save
        // &As" gives "S" and "Save As".
        if (item.hotKey.empty()) item.hotKey = key;
        item.label += key;
        // The loop's own ++i steps over the last byte of the character.
        i += key.size() - 1;
    }
}

}  // namespace

PopupMenu PopupMenu::parse(std::string_view text) {
    PopupMenu menu;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view item = text.substr(start, end - start);
        // Moved on before any continue below; after the last item it becomes size + 1, which ends
        // the loop.
        start = end + 1;
        if (item.empty()) continue;
        PopupMenuItem entry;
        // Tested before the prefixes are stripped, so "~-" is no separator but a disabled,
        // numbered item with empty text.
        if (item == "-") {
            entry.separator = true;
            menu.m_items.push_back(entry);
            continue;
        }
        if (item.front() == '~') {
            entry.disabled = true;
            item.remove_prefix(1);
        }
        if (!item.empty() && (item.front() == '+' || item.front() == '-')) {
            entry.ticked = item.front() == '+';
            item.remove_prefix(1);
        }
        entry.text = item;
        readHotKey(entry);
        entry.number = ++menu.m_count;
        menu.m_items.push_back(entry);
    }
    return menu;
}

int PopupMenu::choose(int number) const noexcept {
    for (const PopupMenuItem& item : m_items)
        if (!item.separator && item.number == number) return item.disabled ? 0 : number;
    return 0;
}

}  // namespace rt
