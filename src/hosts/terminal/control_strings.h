// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

#include "hosts/terminal/color_map.h"
#include "hosts/terminal/padding.h"
#include "hosts/terminal/terminal_picture.h"

namespace console {

// The terminal's own control strings as its terminfo description gives them, with the delays
// its description asks for applied (never as text). An empty string: the terminal has none.
struct ControlStrings {
  std::string move;                  // cursor to row, column (0-based; still to be filled)
  std::string clear;                 // clears the screen, cursor home
  std::string plain, bold, reverse;  // attributes off; bold on; reverse video on
  std::string hide_cursor;           // civis
  std::string show_cursor;    // cnorm, but leaving a blinking style blinking where styles are set
  std::string normal_cursor;  // cnorm as it is: the cursor given back
  std::string repeat;         // a character and how many times (still to be filled)
  std::string enter_screen, leave_screen;  // the game's own screen (smcup, rmcup)
  std::string keypad_on, keypad_off;       // the keypad's application mode (smkx, rmkx)
  std::string cursor_style;                // DECSCUSR: the style number still to be filled (Ss)
  std::string cursor_style_reset;          // the terminal's own default style again (DECSCUSR 0)
  bool skip_last_cell = false;  // a glyph in the last cell scrolls the screen (am, no xenl)
  PaddingRule padding;
  // The strings of palette colors 0-255 as foreground and background at the depth chosen:
  // the description's where it has them, else the ANSI and xterm forms.
  std::array<std::string, 256> foreground, background;

  // The strings of the current terminal of the terminfo library (after setupterm), drawing
  // at this depth, on a line of this speed.
  static ControlStrings OfCurrentTerminal(ColorDepth depth, int baud);

  // The filled strings, delays applied.
  std::string Move(int row, int col) const;
  std::string Repeat(char ch, int count) const;
  std::string Foreground(int color) const;  // a palette color or kRgbColor + 0xRRGGBB
  std::string Background(int color) const;
  std::string Style(CursorStyle style) const;  // the blinking block or underline, or none
};

// The string that shows the cursor: `cnorm`, but where the terminal takes cursor styles,
// without the "blinking off" (ESC [ ? 12 l) some descriptions put in it, which would stop the
// style's blinking as soon as the cursor is shown.
std::string ShowCursorKeepingStyle(const std::string& cnorm, bool has_styles);

// The string of palette color n (0-255) as a foreground or a background: the description's
// ANSI string (`ansi`, setaf or setab) where it has the color, else its older string (`pc`,
// setf or setb, which numbers red and blue the PC's way) for the first eight, else the ANSI
// and xterm forms (30-37, 90-97, 38;5;n), which every terminal of 256 colors takes.
std::string PaletteColorString(const std::string& ansi, const std::string& pc, int colors, int n,
                               bool foreground);

}  // namespace console
