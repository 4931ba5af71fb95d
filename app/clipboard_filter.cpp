#include "app/clipboard_filter.h"

#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/window_system.h"

namespace app {

namespace {

bool admissible(unsigned char c) {
    return (c >= 31 && c <= 90) || (c >= 'a' && c <= 'z');
}

}  // namespace

// One pass that keeps what the character-by-character removal keeps: removals happen only
// at the character being examined, so a space is judged against the character that follows
// it in the text as given (a space whose follower is later removed stays).
std::string filterClipboardText(std::string_view text) {
    text = text.substr(0, kClipboardBufferLength);
    std::string filtered;
    filtered.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (!admissible(static_cast<unsigned char>(c))) continue;
        if (c == ' ' && i + 1 < text.size() && text[i + 1] == ' ') continue;
        filtered += c;
    }
    while (!filtered.empty() && filtered.back() == ' ')
        filtered.pop_back();
    return filtered;
}

void FilterClipboard(rt::ThreadContext& context) {
    const std::string filtered = filterClipboardText(context.windows().clipboardText());
    context.windows().setClipboardText(filtered);
    context.program().clipboardText = filtered.substr(0, kClipboardTextLength);
}

}  // namespace app
