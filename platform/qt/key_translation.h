// Key codes (runtime/key_codes.h) to and from Qt keys.
//
//   code         meaning
//   01h-FFh      a typed character, its Windows-1252 code
//   100h + vk    a named key without modifier; vk is the Windows virtual-key number
//                (09h Tab, 0Dh Enter, 21h PgUp, 22h PgDn, 2Dh Insert, 2Eh Delete, 70h F1 ...)
//   200h + vk    the same with Ctrl (20Dh Ctrl+Enter, 250h Ctrl+P)
//   400h-402h    left click, left double click, right click
//
// Letters and digits pressed without Ctrl are typed characters.
#pragma once

#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace rt::qt {

// The key code of a key press; 0 for keys that have none (a lone modifier).
int keyCodeOf(const QKeyEvent& event);

// The key code of a mouse press or double click: its button's, 0 for the middle button. A
// right double click counts as a second right click.
int mouseCodeOf(const QMouseEvent& event);

// The key sequence of a hot key; empty for codes that name no key.
QKeySequence keySequenceOf(int code);

}  // namespace rt::qt
