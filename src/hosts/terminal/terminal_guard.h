#pragma once

#include <termios.h>

#include "hosts/terminal/color_map.h"

struct screen;  // the terminal library's session

namespace console {

// The one owner of the terminal's state. Starting it saves the terminal's modes and puts the
// terminal into the game's modes: every key as it is typed and not echoed, Ctrl+S and Ctrl+Q
// as keys, Ctrl+\ as the key 28, but Ctrl+C and Ctrl+Z still signals; Enter as 13; the
// keypad in its application mode (the host decodes the keys itself); the cursor hidden. Ending it
// leaves the terminal exactly as it was found, also when an exception unwinds.
class TerminalGuard {
 public:
  // Throws FatalError with a one-line reason when standard input or output is not a terminal
  // or the terminal cannot be driven.
  TerminalGuard();
  ~TerminalGuard();
  TerminalGuard(const TerminalGuard&) = delete;
  TerminalGuard& operator=(const TerminalGuard&) = delete;

  // Leaves the game's screen and modes: the terminal's own screen comes back, cursor visible,
  // colors reset, the saved modes restored. Safe to call more than once.
  void End();
  // Frees the session; call after End(). Safe to call more than once.
  void Close();

  // Around a suspension (Ctrl+Z) or a program the game runs: the terminal is handed back as
  // it was found; TakeBack() restores the game's modes and the next refresh repaints all.
  void Lend();
  void TakeBack();

  // Brings the library's idea of the size in line with the terminal's window size.
  void SyncSize();
  int Rows() const;
  int Cols() const;

  ColorDepth Depth() const { return depth_; }
  // The terminal has a screen of its own that the game's screen covers while it runs.
  bool HasAlternateScreen() const { return alternate_screen_; }

 private:
  termios saved_{};
  screen* session_ = nullptr;
  bool ended_ = false;
  ColorDepth depth_ = ColorDepth::kNone;
  bool alternate_screen_ = false;
};

}  // namespace console
