#pragma once

#include <cstdint>

namespace console {

// How many colors the terminal offers the game.
enum class ColorDepth {
  kNone,     // no colors: only the character is shown
  kEight,    // the 8 ANSI colors: bright foregrounds take the bold attribute as a last resort
  kSixteen,  // the 16 ANSI colors, nearest to the PC's
  kCube,     // 256 colors: the fixed 6 x 6 x 6 cube and grey ramp, nearest to the PC's
};

// The depth for a terminal with these capabilities (has_colors and COLORS).
ColorDepth DepthFor(bool has_colors, int colors);

// A terminal color number and whether the cell needs the bold attribute to show it.
struct TerminalColor {
  int index = 0;
  bool bold = false;
  bool operator==(const TerminalColor&) const = default;
};

// The terminal color for PC color 0-15 at this depth (index -1 at kNone). Only the fixed
// colors 16-255 are used for the cube, never the 16 themeable ones, and the terminal's
// palette is never changed.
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

}  // namespace console
