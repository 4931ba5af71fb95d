#include "base/clipboard_filter.h"

#include "base/clipboard_entry.h"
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

// A secret (a copied password) goes back as a secret and is remembered only as bullets, so
// that filtering it neither shows it in the clipboard entries nor lets it into a clipboard
// manager's history.
void FilterClipboard(rt::ThreadContext& context) {
    rt::WindowSystem& windows = context.windows();
    const bool secret = windows.clipboardHoldsSecret();
    const std::string filtered = filterClipboardText(windows.clipboardText());
    windows.setClipboardText(filtered,
                             secret ? rt::ClipboardContent::Secret : rt::ClipboardContent::Plain);
    context.program().clipboardText = secret && !filtered.empty()
                                          ? std::string(kSecretShown)
                                          : filtered.substr(0, kClipboardTextLength);
}

}  // namespace app
