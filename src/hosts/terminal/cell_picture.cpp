// SPDX-License-Identifier: MIT
#include "hosts/terminal/cell_picture.h"

#include <algorithm>

namespace hosts::terminal {

// Builds single cells from encoded glyphs and pictures as one row-by-row block of default cells.
Cell Cell::Of(std::string_view glyph, const Pen& pen) {
  Cell cell;
  const std::size_t size = std::min<std::size_t>(glyph.size(), cell.bytes.size());
  // An empty glyph leaves zero bytes and size 0, not the default space.
  cell.bytes = {0, 0, 0, 0};
  std::copy_n(glyph.begin(), size, cell.bytes.begin());
  cell.size = static_cast<std::uint8_t>(size);
  cell.pen = pen;
  return cell;
}

CellPicture::CellPicture(int rows, int cols)
    : rows_(rows),
      cols_(cols),
      cells_(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols)) {}

}  // namespace hosts::terminal
