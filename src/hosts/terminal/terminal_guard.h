// SPDX-License-Identifier: MIT
#pragma once

#include <termios.h>

#include <string>

#include "hosts/terminal/color_map.h"
#include "hosts/terminal/control_strings.h"

namespace console {

class TerminalWriter;

// The owner of the terminal's modes. Starting it reads the terminal's description and saves
// the terminal's modes; Enter() puts the terminal into the game's modes: every key as it is
// typed and not echoed, Ctrl+S and Ctrl+Q as keys, Ctrl+\ as the key 28, but Ctrl+C and
// Ctrl+Z still signals; Enter as 13; the game's own screen (where the terminal has one), the
// keypad in its application mode, the cursor hidden. Leave() undoes every one of them, also
// the cursor style and whatever modes were added with AddModes; the destructor leaves.
class TerminalGuard {
 public:
  // Throws FatalError with a one-line reason when standard input or output is not a terminal
  // or the terminal cannot be driven.
  TerminalGuard();
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // The game's modes, sent through the writer (the next picture clears the screen). Entering
  // again after Leave() takes the terminal back, after a suspension or a program.
  void Enter(TerminalWriter& writer);
  // The terminal as it was found: its own screen, the cursor visible in its own style, the
  // keypad and the added modes back, the saved modes. Safe to call more than once.
  void Leave(TerminalWriter& writer);
  // Strings that turn further modes on when entering and off when leaving (both sent as
  // given); from the next Enter() on, or now if entered.
  void AddModes(TerminalWriter& writer, const std::string& on, const std::string& off);

  // The strings of the terminal's description at this depth.
  ControlStrings Strings(ColorDepth depth) const;
  // The description's colors (0: none) and whether it has the RGB or Tc flag.
  int TerminfoColors() const;
  bool TerminfoRgb() const;
  // The terminal type, as TERM gives it.
  const std::string& Type() const { return type_; }
  // The terminal has a screen of its own that the game's screen covers while it runs.
  bool HasAlternateScreen() const { return alternate_screen_; }
  // The locale's character set is UTF-8.
  bool Utf8() const { return utf8_; }

 private:
  termios saved_{};
  std::string type_;
  bool entered_ = false;
  bool alternate_screen_ = false;
  bool utf8_ = true;
  int baud_ = 38400;
  std::string modes_on_, modes_off_;
  std::string mode_resets_;  // modes a program may have left on, set back at each Enter
};

}  // namespace console
