// Key codes carried by alert-key events and kept as the window system's last key code.
// A typed character is its own character code (1 to 255); named keys lie above that range:
//
//   100h + vk    a named key; vk is the Windows virtual-key number (09h Tab, 0Dh Enter ...)
//   200h + vk    the same with Ctrl
//   400h-402h    mouse buttons on a control: left click, left double click, right click
#pragma once

namespace rt::key {

inline constexpr int None = 0;
inline constexpr int Tab = 0x109;
inline constexpr int Enter = 0x10D;
inline constexpr int CtrlEnter = 0x20D;
inline constexpr int CtrlP = 0x250;
inline constexpr int PageUp = 0x121;
inline constexpr int PageDown = 0x122;
inline constexpr int Insert = 0x12D;
inline constexpr int Delete = 0x12E;
inline constexpr int MouseLeft = 0x400;
inline constexpr int MouseLeftDouble = 0x401;
inline constexpr int MouseRight = 0x402;

}  // namespace rt::key
