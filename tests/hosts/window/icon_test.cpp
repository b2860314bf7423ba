// SPDX-License-Identifier: MIT
#include "hosts/window/icon.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <set>

#include "console/font.h"
#include "hosts/pc_display/pc_palette.h"

namespace hosts::window {
namespace {

struct Pixel {
  std::uint8_t r, g, b, a;
  hosts::pc_display::Rgb Color() const { return {r, g, b}; }
};

struct Icon {
  int size;
  std::vector<std::uint8_t> rgba;
  Pixel At(int x, int y) const {
    const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

// The lit pixels of the question mark in the PC's font, its strokes doubled when bold.
int LitPixels(bool bold) {
  int lit = 0;
  for (const std::uint8_t row : console::Glyph('?')) {
    const auto spread = static_cast<std::uint8_t>(bold ? (row | row >> 1) : row);
    lit += std::popcount(spread);
  }
  return lit;
}

const int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

TEST(DrawIcon, OpaqueTileInTheBoardsColoursOnATransparentSquare) {
  const hosts::pc_display::Rgb brown = hosts::pc_display::kPcPalette[console::color::kBrown],
                               blue = hosts::pc_display::kPcPalette[console::color::kBlue],
                               white = hosts::pc_display::kPcPalette[console::color::kWhite];
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    const Icon icon{size, DrawIcon(size)};
    ASSERT_EQ(icon.rgba.size(), static_cast<std::size_t>(size * size * 4));
    // The corners are cut round: transparent, as a desktop icon's background is.
    for (const int x : {0, size - 1}) {
      for (const int y : {0, size - 1}) EXPECT_EQ(icon.At(x, y).a, 0) << x << "," << y;
    }
    // The top row's middle is the blue band, the bottom row's middle the brown tile.
    const int bottom = size - 1 - (size >= 32 ? size / 32 : 0);
    EXPECT_EQ(icon.At(size / 2, size - 1 - bottom).Color(), blue);
    EXPECT_EQ(icon.At(size / 2, bottom).Color(), brown);
    std::set<std::uint32_t> colors;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Pixel p = icon.At(x, y);
        ASSERT_TRUE(p.a == 0 || p.a == 0xFF) << "no soft edges: " << x << "," << y;
        if (p.a == 0xFF) colors.insert(p.Color().Packed());
      }
    }
    EXPECT_EQ(colors, (std::set<std::uint32_t>{brown.Packed(), blue.Packed(), white.Packed()}));
  }
}

TEST(DrawIcon, TheWholeGlyphMagnifiedByAWholeFactorInsideTheTile) {
  for (const int size : kSizes) {
    SCOPED_TRACE(size);
    const Icon icon{size, DrawIcon(size)};
    const IconLayout layout = LayoutIcon(size);
    ASSERT_GE(layout.scale, 1);
    int white = 0, left = size, right = -1, top = size, bottom = -1;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (icon.At(x, y).Color() != hosts::pc_display::kPcPalette[console::color::kWhite] ||
            icon.At(x, y).a == 0)
          continue;
        ++white;
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
    // Every lit pixel of the glyph is there as a square of scale x scale: nothing is cut off.
    EXPECT_EQ(white, LitPixels(layout.bold) * layout.scale * layout.scale);
    // Brown all round it: it stands clear of the band and of the tile's edges.
    ASSERT_GE(white, 1);
    for (const auto& [x, y] :
         {std::pair{left - 1, top}, {right + 1, bottom}, {left, bottom + 1}, {right, top - 1}}) {
      ASSERT_TRUE(x >= 0 && x < size && y >= 0 && y < size) << x << "," << y;
      EXPECT_EQ(icon.At(x, y).Color(), hosts::pc_display::kPcPalette[console::color::kBrown])
          << x << "," << y;
      EXPECT_EQ(icon.At(x, y).a, 0xFF) << x << "," << y;
    }
    // At every size the sign takes at least a third of the icon's height, so it reads.
    EXPECT_GE((bottom - top + 1) * 3, size);
  }
}

TEST(IconSvg, ASquareImageOfTheTileBandAndGlyph) {
  const std::string svg = IconSvg(256);
  EXPECT_NE(svg.find("viewBox=\"0 0 256 256\""), std::string::npos);
  EXPECT_NE(svg.find("fill=\"#aa5500\""), std::string::npos);  // the board's brown
  EXPECT_NE(svg.find("fill=\"#0000aa\""), std::string::npos);  // the title bar's blue
  EXPECT_NE(svg.find("fill=\"#ffffff\""), std::string::npos);  // the glyph's white
  EXPECT_EQ(svg.rfind("</svg>\n"), svg.size() - 7);
}

}  // namespace
}  // namespace hosts::window
