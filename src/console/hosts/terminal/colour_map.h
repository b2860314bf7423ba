#pragma once

#include <array>
#include <cstdint>

namespace console {

// The PC's sixteen text colours as 0xRRGGBB (brown is 0xAA5500).
inline constexpr std::array<std::uint32_t, 16> kPcPalette = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

// How many colours the terminal offers the game.
enum class ColourDepth {
  kNone,     // no colours: only the character is shown
  kEight,    // the 8 ANSI colours: bright foregrounds take the bold attribute as a last resort
  kSixteen,  // the 16 ANSI colours, nearest to the PC's
  kCube,     // 256 colours: the fixed 6 x 6 x 6 cube and grey ramp, nearest to the PC's
};

// The depth for a terminal with these capabilities (has_colors and COLORS).
ColourDepth DepthFor(bool has_colours, int colours);

// A terminal colour number and whether the cell needs the bold attribute to show it.
struct TerminalColour {
  int index = 0;
  bool bold = false;
  bool operator==(const TerminalColour&) const = default;
};

// The terminal colour for PC colour 0-15 at this depth (index -1 at kNone). Only the fixed
// colours 16-255 are used for the cube, never the 16 themeable ones, and the terminal's
// palette is never changed.
TerminalColour TerminalColourFor(int pc_colour, ColourDepth depth);

// The colour 16-255 of the standard 256-colour palette nearest to 0xRRGGBB.
int NearestFixedColour(std::uint32_t rgb);

// The 0xRRGGBB of the standard 256-colour palette's colour 16-255.
std::uint32_t FixedColourRgb(int index);

// The ANSI colour 0-15 that stands for PC colour 0-15 (the ANSI order swaps red and blue).
int AnsiColourFor(int pc_colour);

// What a cell with this colour byte shows: foreground 0-15 (bits 0-3), background 0-7
// (bits 4-6), blinking (bit 7), and whether the glyph is hidden because it is drawn in its
// own background colour (a foreground equal to the background, or a blinking cell in the off
// phase of the blink). A hidden glyph is drawn as a blank.
struct CellLook {
  int fg = 7;
  int bg = 0;
  bool blink = false;
  bool hidden = false;
  bool operator==(const CellLook&) const = default;
};
CellLook LookOf(std::uint8_t colour, bool blink_on);

}  // namespace console
