// SPDX-License-Identifier: MIT
#include "console/graphics_text.h"

#include "console/font.h"

namespace console {

void ShowTextInGraphics(const TextScreen& text, const ScreenDamage& damage,
                        GraphicsScreen& graphics) {
  // Scrolling only moves rows up, so a moved cell comes from a row below, whose pixels are
  // still as they were when its turn comes: the rows are done top to bottom. A cell written
  // anyway needs no move.
  if (const ScreenDamage::Scroll& scroll = damage.Scrolled(); scroll.count > 0) {
    for (int row = scroll.top; row + scroll.count <= scroll.bottom; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        if (!damage.Written(row, col)) graphics.CopyCell(graphics, row + scroll.count, row, col);
      }
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    if (!damage.CoversRow(row)) continue;
    for (int col = 1; col <= kCols; ++col) {
      if (damage.Written(row, col)) {
        graphics.DrawGlyph(row, col, Glyph(text.CharAt(row, col)), text.ColorAt(row, col) & 0x0F);
      }
    }
  }
}

}  // namespace console
