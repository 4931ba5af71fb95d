// BROWSEPASSWORDS$QUICKWINDOW: one user's password entries in three orders, with the update
// buttons, the copy buttons and the clipboard's text.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace browse_passwords {
inline constexpr int List = 1;
inline constexpr int Sheet = 2;
inline constexpr int DifferentUser = 3;
inline constexpr int Insert = 4;
inline constexpr int Change = 5;
inline constexpr int Delete = 6;
inline constexpr int Close = 7;
inline constexpr int CopyGroup = 8;
inline constexpr int CopyName = 9;
inline constexpr int CopyPassword = 10;
inline constexpr int CopyUrl = 11;
inline constexpr int CopyNotes = 12;
inline constexpr int CopyMoreNotes = 13;
inline constexpr int CopyService = 14;
inline constexpr int Clipboard = 15;
inline constexpr int ClipboardPrompt = 16;
inline constexpr int Banner = 17;

// The sheet's tabs in order; the sort order follows the tab chosen.
inline constexpr int ServiceTab = 1;
inline constexpr int UrlTab = 2;
inline constexpr int NameTab = 3;
}  // namespace browse_passwords

rt::WindowDescription browsePasswordsWindow();

}  // namespace ui
