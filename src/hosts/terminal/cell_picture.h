// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace hosts::terminal {

// What the terminal draws a glyph with. A color is -1 for the terminal's default, 0-255 for
// a color of its palette, or kRgbColor (color_map.h) plus 0xRRGGBB.
struct Pen {
  std::int32_t fg = -1;
  std::int32_t bg = -1;
  bool bold = false;
  bool reverse = false;
  std::uint16_t unused = 0;  // no padding: pens and cells compare byte for byte
  bool operator==(const Pen&) const = default;
};

// One cell of the terminal: a glyph one column wide, encoded for the terminal (at most four
// bytes), and its pen.
struct Cell {
  std::array<char, 4> bytes{' ', 0, 0, 0};
  std::uint8_t size = 1;
  std::uint8_t unused1 = 0;  // no padding, see Pen
  std::uint16_t unused2 = 0;
  Pen pen;

  // The glyph's bytes; more than four are cut off (no glyph the game shows has them).
  static Cell Of(std::string_view glyph, const Pen& pen);
  std::string_view Glyph() const { return std::string_view(bytes.data(), size); }
  bool operator==(const Cell&) const = default;
};

// The cursor's look as the PC shows it: a blinking block or a blinking underline.
enum class CursorStyle : std::uint8_t { kBlock, kUnderline };

// Where the cursor is shown and how; rows and columns from 0.
struct CursorLook {
  bool visible = false;
  int row = 0;
  int col = 0;
  CursorStyle style = CursorStyle::kBlock;
  bool operator==(const CursorLook&) const = default;
};

static_assert(sizeof(Pen) == 12 && sizeof(Cell) == 20, "cells compare byte for byte");

// What the whole terminal is to show: every cell and the cursor.
class CellPicture {
 public:
  CellPicture() = default;
  // `rows` x `cols` blank cells in the terminal's default colors, the cursor hidden.
  CellPicture(int rows, int cols);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // Row and column from 0 (not checked).
  Cell& At(int row, int col) { return cells_[Index(row, col)]; }
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  // The cells of one row, from column 0.
  const Cell* Row(int row) const { return &cells_[Index(row, 0)]; }
  CursorLook cursor;

  bool operator==(const CellPicture&) const = default;

 private:
  std::size_t Index(int row, int col) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(cols_) +
           static_cast<std::size_t>(col);
  }
  int rows_ = 0;
  int cols_ = 0;
  std::vector<Cell> cells_;
};

}  // namespace hosts::terminal
