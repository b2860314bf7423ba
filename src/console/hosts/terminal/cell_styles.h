#pragma once

#include <array>

#include "console/hosts/terminal/colour_map.h"

namespace console {

// How the terminal library draws a PC colour combination: a colour pair and attributes.
struct CellStyle {
  short pair = 0;
  unsigned attributes = 0;  // the library's attribute bits (bold, reverse)
};

// The styles of all combinations of PC foreground 0-15 and background 0-7, with their colour
// pairs set up once when made (after the terminal's colours are started). Combinations whose
// foreground equals the background are never drawn with their glyph and get no pair of their
// own. Where the terminal has too few pairs, the remaining combinations use the default pair.
class CellStyles {
 public:
  explicit CellStyles(ColourDepth depth);
  const CellStyle& For(int fg, int bg) const {
    return styles_[static_cast<std::size_t>(fg * 8 + bg)];
  }

 private:
  std::array<CellStyle, 16 * 8> styles_{};
};

}  // namespace console
