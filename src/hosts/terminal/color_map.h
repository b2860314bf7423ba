// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>

namespace hosts::terminal {

// How many colors the terminal offers the game.
enum class ColorDepth {
  kNone,     // no colors (or NO_COLOR): the character with reverse video and bold
  kEight,    // the 8 ANSI colors: bright foregrounds take the bold attribute as a last resort
  kSixteen,  // the 16 ANSI colors, nearest to the PC's
  kCube,     // 256 colors: the fixed 6 x 6 x 6 cube and grey ramp, nearest to the PC's
  kDirect,   // 24-bit colors: the PC's own
};

// The depth for a terminal with these capabilities (has_colors and COLORS).
ColorDepth DepthFor(bool has_colors, int colors);

// What tells how many colors a terminal really has.
struct ColorFacts {
  int terminfo_colors = 0;    // the description's colors (0: none)
  bool terminfo_rgb = false;  // the description's RGB or Tc flag: 24-bit colors
  std::string term;           // TERM
  std::string colorterm;      // COLORTERM
  bool no_color = false;      // NO_COLOR is set and not empty
  bool xterm_version = false, vte_version = false, konsole_version = false;  // set
  int vte = 0;  // VTE_VERSION's number (e.g. 6800 for 0.68)
};

// The depth the game draws with, judged as other terminal programs judge it: NO_COLOR gives
// none; COLORTERM truecolor or 24bit, the RGB or Tc flag, a VTE of 0.36 or later and Konsole
// give 24-bit colors; the description's 256, or xterm (XTERM_VERSION), VTE, mlterm and a
// type that says 256color in spite of a description with fewer give the 256-color palette;
// else the description's count.
ColorDepth ChooseColorDepth(const ColorFacts& facts);

// A terminal color number and whether the cell needs the bold attribute to show it.
struct TerminalColor {
  int index = 0;
  bool bold = false;
  bool operator==(const TerminalColor&) const = default;
};

// A terminal color of kDirect: kRgbColor plus 0xRRGGBB.
inline constexpr int kRgbColor = 1 << 24;

// The terminal color for PC color 0-15 at this depth (index -1 at kNone; kRgbColor plus the
// PC's own color at kDirect). Only the fixed colors 16-255 are used for the cube, never the
// 16 themeable ones, and the terminal's palette is never changed.
TerminalColor TerminalColorFor(int pc_color, ColorDepth depth);

// The color 16-255 of the standard 256-color palette nearest to 0xRRGGBB.
int NearestFixedColor(std::uint32_t rgb);

// The 0xRRGGBB of the standard 256-color palette's color 16-255.
std::uint32_t FixedColorRgb(int index);

// The ANSI color 0-15 that stands for PC color 0-15 (the ANSI order swaps red and blue).
int AnsiColorFor(int pc_color);

// What a cell with this color byte shows: foreground 0-15 (bits 0-3), background 0-7
// (bits 4-6), blinking (bit 7), and whether the glyph is hidden because it is drawn in its
// own background color (a foreground equal to the background, or a blinking cell in the off
// phase of the blink). A hidden glyph is drawn as a blank.
struct CellLook {
  int fg = 7;
  int bg = 0;
  bool blink = false;
  bool hidden = false;
  bool operator==(const CellLook&) const = default;
};
CellLook LookOf(std::uint8_t color, bool blink_on);

}  // namespace hosts::terminal
