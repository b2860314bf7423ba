// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <optional>
#include <string_view>
#include <vector>

#include "console/key_text.h"

namespace console::window {

// What a key press means to the window itself rather than to the game.
enum class WindowCommand {
  kNone,
  kZoomIn,      // Ctrl+plus (also Ctrl+= and the keypad's plus)
  kZoomOut,     // Ctrl+minus (also the keypad's minus)
  kZoomReset,   // Ctrl+0: the size the window opened at
  kFullScreen,  // Alt+Enter: desktop full screen and back
  kEnd,         // Ctrl+C: end the game, as on the terminal
};

// The window command of a press: `key` is the layout's key code (SDL_Keycode), `mod` the
// modifiers held (SDL_Keymod bits).
WindowCommand CommandFor(SDL_Keycode key, Uint16 mod);

// The PC's key text of a press without a character of its own, from the key's place on the
// keyboard (`scancode`) and, for Ctrl+letter, the layout's letter (`key`):
// - F1-F10 59-68, F11 133, F12 134; with Shift 84-93 and 135/136, Ctrl 94-103 and 137/138,
//   Alt 104-113 and 139/140 (Alt before Ctrl before Shift);
// - Esc 27, Enter (both) 13, Backspace 8, Tab 9, Shift+Tab 0 15;
// - the arrows, Home, End, Page Up, Page Down, Insert, Delete as their scan codes, with Ctrl
//   or Alt as the enhanced keyboard's Ctrl and Alt codes; the keypad's digits and point the
//   same while Num Lock is off;
// - Ctrl+A to Ctrl+Z as the control codes 1-26 (not with Alt: that may be AltGr typing), and
//   Ctrl+2 as 0 3.
// None for every other press: characters come as text (KeysFromText).
std::optional<KeyText> KeyFromPress(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod);

// The key texts of typed text (UTF-8, as SDL's text input gives it), one per character of the
// PC character set; characters it lacks and control characters are dropped.
std::vector<KeyText> KeysFromText(std::string_view utf8);

// Joins SDL's two kinds of key events: a press that meant a key or a window command (or was
// made with Ctrl) also brings a text event on some systems, which must not type a second key.
class KeyTranslator {
 public:
  struct Press {
    WindowCommand command = WindowCommand::kNone;
    std::optional<KeyText> key;
  };
  // A key press (repeats included).
  Press Pressed(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod);
  // Text typed: its keys, or none when the last press already meant something.
  std::vector<KeyText> Typed(std::string_view utf8);

 private:
  bool last_press_taken_ = false;
};

}  // namespace console::window
