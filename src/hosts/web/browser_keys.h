// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "console/key_text.h"

namespace console::web {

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

// The PC's key text of a press, as the window host makes it from the same keys:
// - F1-F10 59-68, F11 133, F12 134; with Shift 84-93 and 135/136, Ctrl 94-103 and 137/138,
//   Alt 104-113 and 139/140 (Alt before Ctrl before Shift);
// - Esc 27, Enter 13, Backspace 8, Tab 9, Shift+Tab 0 15;
// - the arrows, Home, End, Page Up, Page Down, Insert, Delete as their scan codes, with Ctrl
//   or Alt as the enhanced keyboard's Ctrl and Alt codes (the keypad's keys while Num Lock
//   is off report these names too);
// - Ctrl+A to Ctrl+Z as the control codes 1-26 (not with Alt: that may be AltGr typing), and
//   Ctrl+2 as 0 3;
// - a typed character (without Ctrl, or with Ctrl and Alt together, AltGr) as its code in the
//   PC character set (console::UnicodeToCp437); control characters and characters the set
//   lacks give none.
// None for every other press (Shift alone, a dead key, a key the PC had not).
std::optional<KeyText> KeyFromBrowser(const BrowserKey& press);

// Whether the browser's own use of the press is held back while the game has the focus: the
// keys the game reads (F1 to F4 and Esc among them, Backspace and Tab, which would leave the
// page or the game) and the typed characters. Presses with Ctrl, Alt or Meta (the browser's
// and the system's shortcuts), F5 (reload), F11 (the browser's full screen) and F12 (its
// tools) stay the browser's; the game still gets what they mean to it.
bool HeldFromBrowser(const BrowserKey& press);

}  // namespace console::web
