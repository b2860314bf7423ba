// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hosts::window {

// The game's icon, drawn from its own pictures: a tile in the board's brown with the blue of
// its title bar along the top, rounded at the corners, and on it a question mark from the
// PC's 8 x 14 font in white, magnified by a whole factor so that its pixels stay sharp. The
// corners around the tile are transparent.
struct IconLayout {
  int size = 0;                  // the icon is size x size pixels
  int margin = 0;                // transparent pixels around the tile on every side
  int corner = 0;                // the radius of the tile's rounded corners
  int band = 0;                  // the height of the blue band at the top of the tile
  int scale = 1;                 // each pixel of the glyph is scale x scale pixels
  bool bold = false;             // the glyph's strokes doubled to the right, for small sizes
  int glyph_x = 0, glyph_y = 0;  // where the glyph's first lit column and row go
};

// The layout at `size` pixels (at least 16).
IconLayout LayoutIcon(int size);

// The icon at `size` x `size` pixels: four bytes (red, green, blue, alpha) a pixel, row by row
// from the top left, every pixel either opaque or fully transparent.
std::vector<std::uint8_t> DrawIcon(int size);

// The icon as an SVG image of `size` x `size` units: the tile as a rounded rectangle, the band
// clipped to it and the glyph's pixels as squares, so that it scales without blurring.
std::string IconSvg(int size);

}  // namespace hosts::window
