// The clipboard as the password list and the password form show it: an entry that follows
// the clipboard's text (its first 90 characters, kept in ClipboardText) and, when the user
// accepts it, puts what was typed onto the clipboard. A secret on the clipboard (a password
// this program or another password manager copied) shows as a row of bullets, never as its
// text, and the entry never overwrites what the user is typing into it.
#pragma once

#include <string>
#include <string_view>

#include "runtime/window_system.h"

namespace rt {
class ThreadContext;
class Window;
}  // namespace rt

namespace app {

// What the entry shows for a secret: Windows-1252 bullets, as many whatever the secret's
// length.
inline constexpr std::string_view kSecretShown = "\x95\x95\x95\x95\x95\x95\x95\x95";

// Puts a field's text, without trailing blanks, onto the clipboard; a blank text empties it.
void copyToClipboard(rt::ThreadContext& context, std::string_view text,
                     rt::ClipboardContent content = rt::ClipboardContent::Plain);

// Sets ClipboardText from the clipboard and shows it in the entry `field` of `window`, unless
// the entry has the focus and holds a text the user has typed but not yet accepted.
void showClipboard(rt::ThreadContext& context, rt::Window& window, int field);

// The entry was accepted: ClipboardText (what the user typed) goes onto the clipboard.
void acceptClipboardEntry(rt::ThreadContext& context);

}  // namespace app
