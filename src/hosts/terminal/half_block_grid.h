#pragma once

#include <cstdint>
#include <vector>

#include "console/graphics_screen.h"
#include "hosts/terminal/color_map.h"

namespace console {

// The upper half block U+2580, the lower half block U+2584 and the full block U+2588.
inline constexpr char32_t kUpperHalf = U'\u2580';
inline constexpr char32_t kLowerHalf = U'\u2584';
inline constexpr char32_t kFullBlock = U'\u2588';

// Where the 640 x 350 picture goes on a terminal, in columns and half rows (each cell row is
// two half rows: its upper and its lower half), counted from 0 at the top left. A half-row
// pixel of a cell about twice as tall as wide is about square, and the PC shows the picture
// on a 4:3 screen, so the picture gets `width` : `height` = 4 : 3, as large as fits, centred.
struct PictureFit {
  int left = 0;    // first column
  int top = 0;     // first half row
  int width = 0;   // columns
  int height = 0;  // half rows
  bool operator==(const PictureFit&) const = default;
};

// The fit for a terminal of `rows` x `cols` cells (both at least 1).
PictureFit FitPicture(int rows, int cols);

// One terminal cell of the picture: the colors 0-15 of its upper and its lower half.
struct HalfBlock {
  std::uint8_t upper = 0;
  std::uint8_t lower = 0;
  bool operator==(const HalfBlock&) const = default;
};

// The whole terminal as half-block cells: the picture scaled into its fit, color 0 (the
// PC's black surround) everywhere else.
struct HalfBlockGrid {
  int rows = 0;
  int cols = 0;
  std::vector<HalfBlock> cells;  // row by row, rows * cols of them
  const HalfBlock& At(int row, int col) const {
    return cells[static_cast<std::size_t>(row * cols + col)];
  }
  bool operator==(const HalfBlockGrid&) const = default;
};

// The picture scaled into a terminal of `rows` x `cols` cells (both at least 1). Every
// half-row pixel stands for the screen area it covers and shows the color other than 0 that
// most of that area's pixels have (the higher color on a tie), or 0 when the whole area is
// 0. So a line or a dot one pixel thin stays in view, in its own color, however small the
// picture gets; a large area of one color still shows that color.
HalfBlockGrid ScaleToHalfBlocks(const GraphicsScreen& screen, int rows, int cols);

// A block of terminal cells: rows `top` to `bottom`, columns `left` to `right`, from 0; none
// when top > bottom or left > right.
struct CellBlock {
  int top = 0, left = 0, bottom = -1, right = -1;
  bool operator==(const CellBlock&) const = default;
};

// Scales the pixels of `area` into `grid` again, as ScaleToHalfBlocks does for the grid's
// size: every half block whose area holds some pixel of `area` takes its color anew, the
// rest stays. Returns the cells that hold those half blocks.
CellBlock RescaleArea(const GraphicsScreen& screen, const PixelRect& area, HalfBlockGrid& grid);

// How a half-block cell is drawn: a glyph, its foreground and its background (PC colors).
struct HalfBlockLook {
  char32_t glyph = U' ';
  int fg = 7;
  int bg = 0;
  bool operator==(const HalfBlockLook&) const = default;
};

// The look of a cell at this color depth. Two colors: the upper half block, foreground the
// upper color, background the lower one; on an 8-color terminal, whose backgrounds have
// only the dark colors, the lower half block instead when only the lower color is bright.
// One color: a blank in that background, or a full block in it as a foreground where the
// background cannot show it. Without colors: blocks for the halves that are not 0.
HalfBlockLook LookOfHalfBlock(HalfBlock cell, ColorDepth depth);

}  // namespace console
