#include "base/clipboard_entry.h"

#include "base/clipboard_filter.h"
#include "base/text_field.h"
#include "runtime/program.h"
#include "runtime/thread_context.h"
#include "runtime/window.h"
#include "text/ascii.h"

namespace app {

void copyToClipboard(rt::ThreadContext& context, std::string_view text,
                     rt::ClipboardContent content) {
    context.windows().setClipboardText(std::string(txt::trimmedRight(text)), content);
}

void showClipboard(rt::ThreadContext& context, rt::Window& window, int field) {
    std::string& shown = context.program().clipboardText;
    const bool typing = window.focus() == field &&
                        txt::trimmedRight(window.contents(field)) != txt::trimmedRight(shown);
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
