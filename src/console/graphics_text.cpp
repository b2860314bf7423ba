#include "console/graphics_text.h"

#include "console/font.h"

namespace console {

int WriteInGraphics(TextScreen& text, GraphicsScreen& graphics,
                    const std::function<int(TextScreen&)>& operation) {
  // The operation runs on two copies whose cells carry their own row in the character byte
  // and differ only in the color byte. A cell the operation wrote is the same in both; a
  // cell it left alone still differs, and its character byte tells the row it came from
  // (rows move only by scrolling, whole and within a column).
  TextScreen marked_low = text, marked_high = text;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const auto mark = static_cast<std::uint8_t>(row);
      marked_low.SetCell(row, col, mark, 0x00);
      marked_high.SetCell(row, col, mark, 0xFF);
    }
  }
  const int result = operation(marked_low);
  operation(marked_high);

  // Scrolling only moves rows up, so a moved cell comes from a row below, whose pixels are
  // still as they were when its turn comes: the rows are done top to bottom.
  const TextScreen before = text;
  text = marked_low;  // cursor and state as the operation left them; cells follow
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const std::uint8_t ch = marked_low.CharAt(row, col);
      const std::uint8_t color = marked_low.ColorAt(row, col);
      if (color == marked_high.ColorAt(row, col)) {
        graphics.DrawGlyph(row, col, Glyph(ch), color & 0x0F);
        continue;
      }
      const int from = ch;
      text.SetCell(row, col, before.CharAt(from, col), before.ColorAt(from, col));
      if (from != row) graphics.CopyCell(graphics, from, row, col);
    }
  }
  return result;
}

}  // namespace console
