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

// The PC's key text of a press (console::PcFunctionKey, PcNamedKey, PcCharacterKey): the
// function keys, Esc, Enter (both), Backspace, Tab and the cursor and editing keys by their
// place on the keyboard (`scancode`), the keypad's digits and point as the cursor keys while
// Num Lock is off; a key with a character by the layout's character (`key`, when it is ASCII)
// with Ctrl (not with Alt: that may be AltGr typing) or with the left Alt (the PC's Alt
// combinations, Alt+1 to Alt+4 being F1 to F4). None for every other press: characters come
// as text (KeysFromText), and what the right Alt alone means the text tells (KeyTranslator).
std::optional<KeyText> KeyFromPress(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod);

// The key texts of typed text (UTF-8, as SDL's text input gives it), one per character of the
// PC character set (console::PcTypedCharacter); characters it lacks, control characters and
// broken sequences are dropped.
std::vector<KeyText> KeysFromText(std::string_view utf8);

// Joins SDL's two kinds of key events: a press that meant a key or a window command (or was
// made with Ctrl, or with the left Alt) also brings a text event on some systems, which must
// not type a second key. The right Alt alone is Alt on some layouts and AltGr on others: the
// press waits for its text, which is the Alt combination when it is the key's own character
// and typed as text when it is another (AltGr+Q's @).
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
  std::optional<KeyText> right_alt_key_;  // the right Alt's combination, unless it was AltGr
};

}  // namespace console::window
