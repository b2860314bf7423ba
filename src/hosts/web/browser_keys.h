// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "console/key_text.h"

namespace hosts::web {

// A key press as the browser reports it (a keydown event, repeats included): `key` is the
// event's key value (the character typed, such as "a" or "é", or a key name such as "F1",
// "ArrowUp", "Enter"), with the modifiers held.
struct BrowserKey {
  std::string key;
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// What a press means to the page itself rather than to the game.
enum class PageCommand {
  kNone,
  kFullScreen,  // Alt+Enter: the screen fills the display, and back
};

// The page command of a press.
PageCommand CommandFor(const BrowserKey& press);

// The PC's key text of a press, from the PC keyboard's one table (console::PcFunctionKey,
// PcNamedKey, PcCharacterKey), as every host makes it from the same keys: the function keys,
// Esc, Enter, Backspace, Tab and the cursor and editing keys by their names (the keypad's
// keys while Num Lock is off report these names too); a typed character with Ctrl or with
// Alt as the PC's Ctrl or Alt combination (Alt+1 to Alt+4 being F1 to F4); with Ctrl and Alt
// together (AltGr typing) or with neither, as its code in the PC character set
// (console::PcTypedCharacter), none for control characters and characters the set lacks.
// None for every other press (Shift alone, a dead key, Meta with a character, a key the PC
// had not).
std::optional<console::KeyText> KeyFromBrowser(const BrowserKey& press);

// Whether a press is the game's (or the page's) rather than the browser's. The game's are held
// back from the browser while the game has the focus: the keys the game reads (F1 to F4, with
// Shift too, Esc, Enter, Backspace, the cursor and editing keys), the typed characters, AltGr
// typing (Ctrl and Alt together with a character), Alt+1 to Alt+4, the second way to press
// F1 to F4, and Alt+Enter. Every other press stays the browser's and is not given to the game:
// presses with Ctrl or Meta and the other ones with Alt (the browser's and the system's
// shortcuts: Ctrl+L, Ctrl+F, Ctrl+R ...), F5 to F12 (reload, full screen, its tools), and Tab,
// which does nothing in the game and moves the focus on, out of the game.
bool HeldFromBrowser(const BrowserKey& press);

}  // namespace hosts::web
