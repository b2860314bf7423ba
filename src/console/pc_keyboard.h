// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "console/key_text.h"

namespace console {

// The PC keyboard: every host turns what it reads (a terminal's bytes, a window's key events,
// a browser's key names) into a key of this keyboard with the modifiers held, and this one
// table turns that into the PC's key text, so the same key gives the same text on every host.

// The modifier keys held with a key.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
  bool operator==(const Modifiers&) const = default;
};

// The keys without a character: the cursor and editing keys.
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
// Ctrl before Shift (so Ctrl+Shift is Ctrl, Alt+Shift is Alt). Shift with F1 to F4 is F1 to
// F4 themselves: the second way to press them where the host (a terminal, a desktop) keeps
// the plain keys for itself. None for other numbers.
std::optional<KeyText> PcFunctionKey(int n, Modifiers mods);

// A cursor or editing key with these modifiers: Alt and Ctrl have scan codes of their own,
// Shift is the key itself, as on the PC's keypad.
KeyText PcNamedKey(NamedKey key, Modifiers mods);

// A key with a character code (the host's Unicode code point, ASCII for the PC's own keys)
// with these modifiers, as the PC keyboard gives it: Alt with any key is an Alt combination
// (a scan code, the US layout's; none where the PC keyboard has no such key), except that
// Alt with 1 to 4 is F1 to F4, the second way to press them; Ctrl with a letter or one of
// @ [ \ ] ^ _ its control code, Shift+Tab the back tab. Without modifiers the characters of
// the PC character set are their codes, except that a character other than a control key
// whose code would be a control code (1 to 31 or 127: the PC's glyphs for them, such as a
// note or an arrow) is dropped. Enter, Tab, Backspace (8 or 127) and Esc keep their keys.
// None for what the PC cannot type.
std::optional<KeyText> PcCharacterKey(char32_t ch, Modifiers mods);

// The PC's key text of a character typed as text (a window's or a page's text input, a
// file's): the characters of the PC character set as their codes, none for control
// characters and for what the set lacks.
std::optional<KeyText> PcTypedCharacter(char32_t ch);

}  // namespace console
