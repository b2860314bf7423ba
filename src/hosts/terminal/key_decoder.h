#pragma once

#include <optional>
#include <string_view>

#include "console/key_text.h"

namespace console {

// Turns what the terminal library reads into the PC's key texts. Pure functions, so the whole
// key table is testable without a terminal.

// A key the terminal library recognised from an escape sequence (a KEY_... code). For codes
// of extended key capabilities (beyond the library's predefined range) `key_name` is the
// capability's name as the library gives it, such as "kLFT5" for Ctrl+Left. Function keys
// 13 and up follow the xterm convention: 13-24 Shift+F1..F12, 25-36 Ctrl, 37-48 Ctrl+Shift
// (taken as Ctrl), 49-60 Alt, 61-63 Alt+Shift (taken as Alt). Empty for keys the PC game
// cannot see (mouse, resize, unknown).
std::optional<KeyText> DecodeKeyCode(int key_code, std::string_view key_name = {});

// A character read from the terminal: Enter (13) stays 13, 127 and 8 are Backspace (8),
// other control codes are the PC's control codes, 0 (Ctrl+Space, Ctrl+@) is the PC's
// two-byte Ctrl+2; printable ASCII stays; other characters map to the PC character set or,
// when it lacks them, are dropped.
std::optional<KeyText> DecodeCharacter(char32_t ch);

}  // namespace console
