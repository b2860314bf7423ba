// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_size.h"

#include <algorithm>
#include <climits>

namespace hosts::terminal {

// Turns claimed sizes into bounded ints in two ways: cell counts and the sixel limit are clamped,
// while a cell's pixel size out of range becomes 0 x 0, which PixelsFit refuses. Clamping comes
// before the cast, so a huge claim cannot wrap.
int DrawnRows(long long claimed) {
  return static_cast<int>(std::clamp<long long>(claimed, 1, kMostDrawnRows));
}

int DrawnCols(long long claimed) {
  return static_cast<int>(std::clamp<long long>(claimed, 1, kMostDrawnCols));
}

CellPixels CellOfClaim(long long width, long long height) {
  if (width < 1 || height < 1 || width > kMostCellPixels || height > kMostCellPixels) return {};
  return CellPixels{static_cast<int>(width), static_cast<int>(height)};
}

CellPixels CellOfArea(long long area_width, long long area_height, long long cols, long long rows) {
  if (cols < 1 || rows < 1 || area_width < 1 || area_height < 1) return {};
  // Division drops the remainder: 1000 x 600 pixels over 80 x 25 cells give 12 x 24.
  return CellOfClaim(area_width / cols, area_height / rows);
}

bool PixelsFit(int rows, int cols, const CellPixels& cell) {
  if (!cell.Known() || rows < 1 || cols < 1) return false;
  // Each factor is at most 65535 or kMostCellPixels: the products fit in 64 bits.
  const long long width = static_cast<long long>(cols) * cell.width;
  const long long height = static_cast<long long>(rows) * cell.height;
  // Both sides can pass and the area still fail: 8192 x 4096 is twice kMostAreaPixels.
  return width <= kMostAreaSide && height <= kMostAreaSide && width * height <= kMostAreaPixels;
}

int SixelLimit(long long claimed) {
  return static_cast<int>(std::clamp<long long>(claimed, 0, INT_MAX));
}

}  // namespace hosts::terminal
