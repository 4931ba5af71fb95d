// UPDATEPASSWORDS$QUICKWINDOW: the password form, with a paste ("<") and a copy (">") button
// beside every field and the clipboard's text below the sheet.
#pragma once

#include "runtime/window_description.h"

namespace ui {

namespace update_passwords {
// Field numbers tie the layout to whatever code handles the window's fields, so each value must
// stay unique within this window.
inline constexpr int Sheet = 1;
inline constexpr int ServicePrompt = 2;
inline constexpr int Service = 3;
// The form derives this number and the next from Service, as target + 1 and target + 2: 3 gives 4
// and 5. Renumbering a field means moving its two buttons with it.
inline constexpr int PasteService = 4;
inline constexpr int CopyService = 5;
inline constexpr int UrlPrompt = 6;
inline constexpr int Url = 7;
inline constexpr int PasteUrl = 8;
inline constexpr int CopyUrl = 9;
inline constexpr int NamePrompt = 10;
inline constexpr int Name = 11;
inline constexpr int PasteName = 12;
inline constexpr int CopyName = 13;
inline constexpr int PasswordPrompt = 14;
inline constexpr int Password = 15;
inline constexpr int PastePassword = 16;
inline constexpr int CopyPassword = 17;
inline constexpr int ConfirmPrompt = 18;
// No button pair follows this field, so 20 goes straight to the next prompt.
inline constexpr int ConfirmPassword = 19;
inline constexpr int NotesPrompt = 20;
inline constexpr int Notes = 21;
inline constexpr int PasteNotes = 22;
inline constexpr int CopyNotes = 23;
inline constexpr int MoreNotesPrompt = 24;
inline constexpr int MoreNotes = 25;
inline constexpr int PasteMoreNotes = 26;
inline constexpr int CopyMoreNotes = 27;
// Added to the window itself, not to a tab.
inline constexpr int Clipboard = 28;
inline constexpr int ClipboardPrompt = 29;
inline constexpr int Ok = 30;
inline constexpr int Cancel = 31;
}  // namespace update_passwords

rt::WindowDescription updatePasswordsWindow();

}  // namespace ui
