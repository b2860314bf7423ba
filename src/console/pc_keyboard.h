// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "console/key_text.h"

namespace console {

// The modifier keys held with a key, as the terminal reports them.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool operator==(const Modifiers&) const = default;
};

// The modifiers of xterm's modifier parameter (1 none, 2 Shift, 3 Alt, 5 Ctrl, ... : one more
// than a bit mask of Shift 1, Alt 2, Ctrl 4, Meta 8). Meta counts as Alt; Caps Lock, Num Lock
// and the keys beyond are left out.
Modifiers ModifiersOfParameter(int parameter);

// The keys without a character that terminals report by name.
enum class NamedKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
};

// Function key n (1 to 12) with these modifiers as the PC's key text: Alt comes before Ctrl,
// Ctrl before Shift (so Ctrl+Shift is Ctrl, Alt+Shift is Alt). None for other numbers.
std::optional<KeyText> PcFunctionKey(int n, Modifiers mods);

// A cursor or editing key with these modifiers: Alt and Ctrl have scan codes of their own,
// Shift is the key itself, as on the PC's keypad.
KeyText PcNamedKey(NamedKey key, Modifiers mods);

// A key with a character code (the terminal's Unicode code point, ASCII for the PC's own keys)
// with these modifiers, as the PC keyboard gives it: Alt with any key is an Alt combination
// (a scan code, the US layout's; none where the PC keyboard has no such key), Ctrl with a
// letter or one of @ [ \ ] ^ _ its control code, Shift+Tab the back tab. Without modifiers
// the characters of the PC character set are their codes, except that a character other than
// a control key whose code would be a control code (1 to 31 or 127: the PC's glyphs for them,
// such as a note or an arrow) is dropped. Enter, Tab, Backspace (8 or 127) and Esc keep their
// keys. None for what the PC cannot type.
std::optional<KeyText> PcCharacterKey(char32_t ch, Modifiers mods);

}  // namespace console
