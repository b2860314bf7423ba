// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_size.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "console/graphics_screen.h"
#include "hosts/terminal/pixel_view.h"
#include "hosts/terminal/terminal_strings.h"

namespace hosts::terminal {
namespace {

// The pty's cell counts (0 to 65535) are drawn into at most the bounded part of the terminal.
TEST(TerminalSize, CellCountsAreDrawnWithinTheBound) {
  struct Case {
    long long claimed;
    int rows, cols;
  } const cases[] = {
      {0, 1, 1},
      {1, 1, 1},
      {25, 25, 25},
      {80, 80, 80},
      {kMostDrawnRows, kMostDrawnRows, kMostDrawnRows},
      {10000, kMostDrawnRows, kMostDrawnCols},
      {65535, kMostDrawnRows, kMostDrawnCols},
      {-3, 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DrawnRows(c.claimed), c.rows) << c.claimed;
    EXPECT_EQ(DrawnCols(c.claimed), c.cols) << c.claimed;
  }
}

// A cell is taken for real only from one pixel to the bound each way; from a text area's
// pixels, the area is shared by its cells.
TEST(TerminalSize, ACellMakesSenseFromOnePixelToTheBound) {
  struct Case {
    long long width, height;
    CellPixels cell;
  } const cases[] = {
      {10, 20, {10, 20}},
      {1, 1, {1, 1}},
      {0, 20, {}},
      {10, 0, {}},
      {-1, 20, {}},
      {kMostCellPixels, kMostCellPixels, {kMostCellPixels, kMostCellPixels}},
      {kMostCellPixels + 1, 20, {}},
      {2000, 1000, {}},
      {100000, 100000, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CellOfClaim(c.width, c.height), c.cell) << c.width;

  // 80 x 25 cells: the pty's pixel size divided among them.
  EXPECT_EQ(CellOfArea(800, 500, 80, 25), (CellPixels{10, 20}));
  EXPECT_EQ(CellOfArea(79, 500, 80, 25), CellPixels{});  // less than a pixel a cell
  EXPECT_EQ(CellOfArea(65535, 65535, 80, 25), CellPixels{});
  EXPECT_EQ(CellOfArea(800, 500, 0, 25), CellPixels{});
}

// Pixels are drawn only where the picture's area stays within the bounds, whatever the
// counts (no product overflows).
TEST(TerminalSize, PixelsFitOnlyWithinTheAreaBounds) {
  EXPECT_TRUE(PixelsFit(25, 80, {10, 20}));
  EXPECT_TRUE(PixelsFit(25, 80, {1, 1}));
  EXPECT_FALSE(PixelsFit(25, 80, {}));
  EXPECT_FALSE(PixelsFit(25, 80, {0, 20}));
  EXPECT_FALSE(PixelsFit(0, 80, {10, 20}));
  // Each side within kMostAreaSide, all of it within kMostAreaPixels.
  EXPECT_TRUE(PixelsFit(128, 128, {32, 32}));  // 4096 x 4096: all the pixels allowed
  EXPECT_FALSE(PixelsFit(129, 128, {32, 32}));
  EXPECT_TRUE(PixelsFit(1, kMostAreaSide / 32, {32, 32}));
  EXPECT_FALSE(PixelsFit(1, kMostAreaSide / 32 + 1, {32, 32}));
  EXPECT_FALSE(PixelsFit(kMostDrawnRows, kMostDrawnCols, {kMostCellPixels, kMostCellPixels}));
  EXPECT_FALSE(PixelsFit(65535, 65535, {kMostCellPixels, kMostCellPixels}));
  EXPECT_EQ(SixelLimit(-5), 0);
  EXPECT_EQ(SixelLimit(1LL << 40), INT32_MAX);
}

// The pixel view given a geometry the host would never pass (a cell under one pixel, a cell
// or an area too large to hold) draws nothing and survives; given one that fits, it draws.
TEST(TerminalSize, ThePixelViewDrawsOnlyAGeometryThatFits) {
  const auto strings = test_support::StringsOf("xterm-256color", ColorDepth::kCube);
  const GlyphEncoder glyphs(true);
  console::GraphicsScreen screen;
  struct Case {
    TerminalGeometry geometry;
    bool drawn;
  } const cases[] = {
      {{25, 80, 0, 0}, false},           {{25, 80, 0, 20}, false},
      {{25, 80, 100000, 100000}, false}, {{25, 80, 2000, 1000}, false},
      {{65535, 65535, 1, 1}, false},     {{25, 80, 1, 1}, true},
      {{25, 80, 8, 16}, true},
  };
  for (const GraphicsMode mode : {GraphicsMode::kSixel, GraphicsMode::kKitty}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.geometry.cell_width) + " x " +
                   std::to_string(c.geometry.cell_height));
      std::FILE* file = std::tmpfile();
      TerminalWriter writer(fileno(file), *strings);
      PixelView view(mode, ColorDepth::kCube, glyphs);
      view.Draw(screen, console::PixelDamage::Everything(), true, c.geometry, console::Nanos{},
                writer);
      writer.Flush();
      EXPECT_EQ(std::ftell(file) > 0, c.drawn);
      std::fclose(file);
    }
  }
}

}  // namespace
}  // namespace hosts::terminal
