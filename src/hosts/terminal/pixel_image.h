// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/graphics_screen.h"

namespace console {

// A picture in the PC's colors 0-15, one byte a pixel, row by row.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
  std::uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Where the 640 x 350 picture stands in a terminal of `width` x `height` pixels: the PC
// monitor's 4:3, as large as fits, centred.
struct PixelFit {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const PixelFit&) const = default;
};
PixelFit FitPixels(int width, int height);

// The part `x`, `y`, `width` x `height` of the terminal's pixels showing the screen placed at
// `fit`: every PC pixel a uniform block (nearest neighbour), color 0 around the picture.
IndexedImage ScaleRegion(const GraphicsScreen& screen, const PixelFit& fit, int x, int y, int width,
                         int height);

// The fit shows fewer pixels than the PC's 640 x 350 one way or the other.
bool Reduces(const PixelFit& fit);

// The same part reduced, for a fit that Reduces: each terminal pixel shows the color that
// covers most of the PC pixels it stands for, any color before 0 (the higher color on a tie),
// so that a line one pixel thin stays in view; the pixels of the text cells that `hidden`
// marks (row by row from the top left, 80 a row) count as 0.
IndexedImage ReduceRegion(const GraphicsScreen& screen, const PixelFit& fit, int x, int y,
                          int width, int height, const std::vector<bool>& hidden);

// The image as a sixel string (DCS ... ST) in the PC's 16 colors, placed at the cursor;
// pixels are drawn in every color, so nothing of what was there shows through, except below
// the last full band, which is left as it was.
std::string EncodeSixel(const IndexedImage& image);

// The image in the kitty graphics protocol, as 24-bit pixels compressed with zlib, in chunks
// of at most 4096 base64 bytes. `control` holds the keys of the first chunk before the
// format's own (such as "a=T,i=1,p=1,C=1,q=2" to show it at the cursor); the terminal answers
// nothing.
std::string EncodeKitty(const IndexedImage& image, const std::string& control);

// The bytes in base64.
std::string Base64(const std::uint8_t* data, std::size_t size);

}  // namespace console
