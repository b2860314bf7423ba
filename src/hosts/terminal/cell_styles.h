#pragma once

#include <array>

#include "hosts/terminal/color_map.h"

namespace console {

// How the terminal library draws a PC color combination: a color pair and attributes.
struct CellStyle {
  short pair = 0;
  unsigned attributes = 0;  // the library's attribute bits (bold, reverse)
};

// The styles of all combinations of PC foreground 0-15 and background 0-15, with their color
// pairs set up once when made (after the terminal's colors are started). The text screen's
// backgrounds 0-7 get their pairs first; the bright backgrounds 8-15, which only the graphics
// screen's half blocks use, come after them. Combinations whose foreground equals the
// background are never drawn with their glyph and get no pair of their own. Where the
// terminal has too few pairs, a bright background falls back to the style with its dark
// counterpart, and any other combination left over uses the default pair.
class CellStyles {
 public:
  explicit CellStyles(ColorDepth depth);
  const CellStyle& For(int fg, int bg) const {
    return styles_[static_cast<std::size_t>(fg * 16 + bg)];
  }

 private:
  std::array<CellStyle, 16 * 16> styles_{};
};

}  // namespace console
