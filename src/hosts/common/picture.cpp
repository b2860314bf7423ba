#include "hosts/common/picture.h"

#include <algorithm>

#include "console/font.h"

namespace console::window {
namespace {

// Paints text and graphics screens into a picture, pixel by pixel. Full and partial text drawing
// share one routine that paints the covered cells first and the cursor on top; a partial update
// only widens the set of cells before calling it. Rows and columns count from 1, pixels and scan
// lines from 0.
constexpr int kLastScanLine = kCellHeight - 1;

void DrawCell(const TextScreen& screen, int row, int col, bool cells_shown, Picture& out) {
  const std::uint8_t color = screen.ColorAt(row, col);
  const Rgb background = kPalette[(color >> 4) & 0x07];
  const bool hidden = (color & 0x80) != 0 && !cells_shown;
  const Rgb foreground = hidden ? background : kPalette[color & 0x0F];
  const GlyphRows& glyph = Glyph(screen.CharAt(row, col));
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int line = 0; line < kCellHeight; ++line) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
    for (int dx = 0; dx < kCellWidth; ++dx) {
      const bool set = (bits & (0x80 >> dx)) != 0;
      out.Set(x0 + dx, y0 + line, set ? foreground : background);
    }
  }
}

}  // namespace

void RenderText(const TextScreen& screen, BlinkPhase phase, Picture& out) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) DrawCell(screen, row, col, phase.cells_shown, out);
  }
  if (!phase.cursor_shown || !CursorBlinks(screen)) return;
  const CursorShape& cursor = screen.Cursor();
  const int row = screen.RawRow();
  const int col = screen.RawCol();
  const Rgb color = kPalette[screen.ColorAt(row, col) & 0x0F];
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int line = cursor.start; line <= std::min(cursor.stop, kLastScanLine); ++line) {
    for (int dx = 0; dx < kCellWidth; ++dx) out.Set(x0 + dx, y0 + line, color);
  }
}

void RenderGraphics(const GraphicsScreen& screen, Picture& out) {
  for (int y = 0; y < kPixelHeight; ++y) {
    for (int x = 0; x < kPixelWidth; ++x) out.Set(x, y, kPalette[screen.At(x, y) & 0x0F]);
  }
}

bool CellsBlink(const TextScreen& screen) { return screen.AnyBlinking(); }

bool CursorBlinks(const TextScreen& screen) {
  const CursorShape& cursor = screen.Cursor();
  return cursor.visible && cursor.start <= cursor.stop && cursor.start <= kLastScanLine;
}

}  // namespace console::window
