#include "app/clipboard_entry.h"

#include "app/clipboard_filter.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"

namespace app {

namespace {

std::string_view withoutTrailingBlanks(std::string_view text) {
    const auto end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

}  // namespace

void copyToClipboard(rt::ThreadContext& context, std::string_view text,
                     rt::ClipboardContent content) {
    context.windows().setClipboardText(std::string(withoutTrailingBlanks(text)), content);
}

void showClipboard(rt::ThreadContext& context, rt::Window& window, int field) {
    std::string& shown = context.program().clipboardText;
    const bool typing = window.focus() == field && withoutTrailingBlanks(window.contents(field)) !=
                                                       withoutTrailingBlanks(shown);
    if (typing) return;
    rt::WindowSystem& windows = context.windows();
    shown = windows.clipboardHoldsSecret()
                ? std::string(kSecretShown)
                : windows.clipboardText().substr(0, kClipboardTextLength);
    window.display(field);
}

void acceptClipboardEntry(rt::ThreadContext& context) {
    copyToClipboard(context, context.program().clipboardText);
}

}  // namespace app
