// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "console/graphics_screen.h"
#include "console/text_size.h"

namespace console {

// A character that text writing left in a text cell of the graphics screen: its PC code and
// the color its glyph was drawn in.
struct CellText {
  std::uint8_t code = 0;
  std::uint8_t color = 0;
  bool operator==(const CellText&) const = default;
};

// The character whose 8 x 14 glyph the pixels of text cell `row`, `col` (1-25, 1-80) show: the
// glyph's pixels in one color, the rest of the cell 0, as writing text leaves a cell. Pixel
// rows that are lines of one other color across the whole cell (a frame drawn over the text)
// are left out of the comparison. Only the characters of text are read (letters, digits,
// punctuation, accented letters, Greek), not the blocks and lines of the PC's graphics
// characters, which drawings make of themselves; a blank cell is none either.
std::optional<CellText> ReadCellText(const GraphicsScreen& screen, int row, int col);

}  // namespace console

namespace console {

// The text cell `row`, `col` (1-25, 1-80) holds nothing but color 0 and lines across it.
bool CellIsBlank(const GraphicsScreen& screen, int row, int col);

// What the text cells of the whole screen hold as text, row by row from the top left.
using ScreenText = std::array<std::optional<CellText>, kRows * kCols>;

// A run of text on one text row: cells of text, each pair of neighbours at most two blank
// cells apart (the blanks between words), columns 1-based.
struct TextRun {
  int row = 0, first = 0, last = 0;
  bool operator==(const TextRun&) const = default;
};

// The runs of `text`, as read from `screen`, row by row, left to right.
std::vector<TextRun> TextRuns(const GraphicsScreen& screen, const ScreenText& text);

}  // namespace console
