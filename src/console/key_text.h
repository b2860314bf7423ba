// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace console {

// What PollKey hands back: empty when no key waits, one byte for a key with a character code,
// or two bytes, 0 then the scan code, for the keys without one.
using KeyText = std::string;

// Character codes of the keys the game and its hosts name.
namespace code {
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kEsc = 27;
}  // namespace code

// Scan codes of the keys without a character code.
namespace scan {
inline constexpr int kF1 = 59;  // F1 to F10 are 59 to 68
inline constexpr int kF10 = 68;
inline constexpr int kHome = 71;
inline constexpr int kUp = 72;
inline constexpr int kPageUp = 73;
inline constexpr int kLeft = 75;
inline constexpr int kRight = 77;
inline constexpr int kEnd = 79;
inline constexpr int kDown = 80;
inline constexpr int kPageDown = 81;
inline constexpr int kInsert = 82;
inline constexpr int kDelete = 83;
inline constexpr int kShiftF1 = 84;  // Shift+F1..F10 84-93, Ctrl 94-103, Alt 104-113
inline constexpr int kCtrlF1 = 94;
inline constexpr int kAltF1 = 104;
inline constexpr int kF11 = 133;
inline constexpr int kF12 = 134;
inline constexpr int kShiftF11 = 135;  // Shift 135/136, Ctrl 137/138, Alt 139/140
inline constexpr int kCtrlF11 = 137;
inline constexpr int kAltF11 = 139;
// The enhanced keyboard's Ctrl and Alt cursor keys, Shift+Tab, and Ctrl+2 (the NUL character).
inline constexpr int kCtrlAt = 3;
inline constexpr int kShiftTab = 15;
inline constexpr int kCtrlLeft = 115;
inline constexpr int kCtrlRight = 116;
inline constexpr int kCtrlEnd = 117;
inline constexpr int kCtrlPageDown = 118;
inline constexpr int kCtrlHome = 119;
inline constexpr int kCtrlPageUp = 132;
inline constexpr int kCtrlUp = 141;
inline constexpr int kCtrlDown = 145;
inline constexpr int kCtrlInsert = 146;
inline constexpr int kCtrlDelete = 147;
inline constexpr int kAltHome = 151;
inline constexpr int kAltUp = 152;
inline constexpr int kAltPageUp = 153;
inline constexpr int kAltLeft = 155;
inline constexpr int kAltRight = 157;
inline constexpr int kAltEnd = 159;
inline constexpr int kAltDown = 160;
inline constexpr int kAltPageDown = 161;
inline constexpr int kAltInsert = 162;
inline constexpr int kAltDelete = 163;
}  // namespace scan

// The two-byte text of a key without a character code.
inline KeyText ScanKey(int scan_code) { return KeyText{'\0', static_cast<char>(scan_code)}; }

// The one-byte text of a key with a character code.
inline KeyText CharKey(int code) { return KeyText(1, static_cast<char>(code)); }

// Function key n (1 to 12) as its key text.
inline KeyText FunctionKey(int n) {
  return ScanKey(n <= 10 ? scan::kF1 + n - 1 : scan::kF11 + n - 11);
}

// The function key number 1 to 10 a key text stands for, or 0 when it is none of F1 to F10.
inline int FunctionKeyNumber(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return 0;
  const int code = static_cast<unsigned char>(key[1]);
  return (code >= scan::kF1 && code <= scan::kF10) ? code - scan::kF1 + 1 : 0;
}

}  // namespace console
