// SPDX-License-Identifier: MIT
#include "hosts/pc_display/pc_picture.h"

#include <algorithm>

#include "console/font.h"
#include "hosts/pc_display/blink_schedule.h"

namespace console::window {
namespace {

constexpr int kLastScanLine = kCellHeight - 1;

// The color byte holds the foreground in its low four bits, the background in the next three and
// blinking in the top bit: 0x9E is color 14 on color 1, blinking.
void DrawCell(const TextScreen& screen, int row, int col, bool cells_shown, PcPicture& out) {
  const std::uint8_t color = screen.ColorAt(row, col);
  const Rgb background = kPcPalette[(color >> 4) & 0x07];
  // A hidden cell is drawn in its own background color, so the character vanishes but its
  // background stays.
  const bool hidden = (color & 0x80) != 0 && !cells_shown;
  const Rgb foreground = hidden ? background : kPcPalette[color & 0x0F];
  const GlyphRows& glyph = Glyph(screen.CharAt(row, col));
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int line = 0; line < kCellHeight; ++line) {
    const std::uint8_t bits = glyph[static_cast<std::size_t>(line)];
    for (int dx = 0; dx < kCellWidth; ++dx) {
      // The top bit is the leftmost pixel: dx 0 tests 0x80, dx 3 tests 0x10.
      const bool set = (bits & (0x80 >> dx)) != 0;
      out.Set(x0 + dx, y0 + line, set ? foreground : background);
    }
  }
}

// The pixels of a text cell.
PixelRect CellArea(int row, int col) {
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  // Both corners belong to the area, hence the - 1.
  return {x0, y0, x0 + kCellWidth - 1, y0 + kCellHeight - 1};
}

// Draws the cells `cells` covers, and the cursor over its cell when that is one of them (a
// cell drawn anew has lost the cursor drawn over it). Returns the pixels drawn.
PixelDamage RenderCells(const TextScreen& screen, const ScreenDamage& cells, BlinkPhase phase,
                        PcPicture& out) {
  PixelDamage drawn;
  for (int row = 1; row <= kRows; ++row) {
    if (!cells.CoversRow(row)) continue;
    for (int col = 1; col <= kCols; ++col) {
      if (!cells.Covers(row, col)) continue;
      DrawCell(screen, row, col, phase.cells_shown, out);
      drawn.Add(CellArea(row, col));
    }
  }
  const int row = screen.RawRow();
  const int col = screen.RawCol();
  // The cursor comes after the cells because DrawCell would paint over it. Its pixels lie inside a
  // cell already added to the drawn area, so nothing more is added for it.
  if (!phase.cursor_shown || !CursorBlinks(screen) || !cells.Covers(row, col)) return drawn;
  const CursorShape& cursor = screen.Cursor();
  const Rgb color = kPcPalette[screen.ColorAt(row, col) & 0x0F];
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  // Cutting the stop at the last scan line keeps a taller cursor shape out of the row below.
  for (int line = cursor.start; line <= std::min(cursor.stop, kLastScanLine); ++line) {
    for (int dx = 0; dx < kCellWidth; ++dx) out.Set(x0 + dx, y0 + line, color);
  }
  return drawn;
}

}  // namespace

void RenderText(const TextScreen& screen, BlinkPhase phase, PcPicture& out) {
  RenderCells(screen, ScreenDamage::Everything(), phase, out);
}

// Expects `out` to hold `before` as drawn in phase `drawn`, and redraws only the cells that may
// look different now, returning their pixels.
PixelDamage UpdateText(const TextScreen& before, BlinkPhase drawn, const TextScreen& screen,
                       const ScreenDamage& damage, BlinkPhase phase, PcPicture& out) {
  ScreenDamage cells = damage;
  // Redrawing the old cursor cell erases the cursor there. The new one is marked even when the
  // cursor has not moved, so that its blinking shows.
  cells.MarkCell(before.RawRow(), before.RawCol());
  cells.MarkCell(screen.RawRow(), screen.RawCol());
  // Blinking cells look different only when their phase has flipped, so the search for them is
  // skipped otherwise, and also when every cell is due anyway.
  if (phase.cells_shown != drawn.cells_shown && !cells.IsEverything()) {
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        if ((screen.ColorAt(row, col) & 0x80) != 0) cells.MarkCell(row, col);
      }
    }
  }
  return RenderCells(screen, cells, phase, out);
}

void RenderGraphics(const GraphicsScreen& screen, PcPicture& out) {
  RenderGraphics(screen, PixelRect{}, out);
}

// Both corners are included, and the area is not clipped here, so it must lie within the screen.
void RenderGraphics(const GraphicsScreen& screen, const PixelRect& area, PcPicture& out) {
  for (int y = area.y1; y <= area.y2; ++y) {
    for (int x = area.x1; x <= area.x2; ++x) out.Set(x, y, kPcPalette[screen.At(x, y) & 0x0F]);
  }
}

bool CellsBlink(const TextScreen& screen) { return screen.AnyBlinking(); }

// A shape that starts after its stop or below the cell's last scan line has no line to draw, so it
// counts as not blinking and asks for no wakeups.
bool CursorBlinks(const TextScreen& screen) {
  const CursorShape& cursor = screen.Cursor();
  return cursor.visible && cursor.start <= cursor.stop && cursor.start <= kLastScanLine;
}

BlinkPhase BlinkPhaseAt(Nanos t) { return {BlinkOn(t), CursorOn(t)}; }

// The cursor is asked first because its phase is half the cells' phase, so each cell toggle is a
// cursor toggle too: at 100 ms the next change is at 133.5 ms, at 200 ms it is 267 ms, where both
// toggle. With nothing blinking there is no change to wait for.
std::optional<Nanos> NextBlinkChange(const TextScreen& screen, Nanos now) {
  if (CursorBlinks(screen)) return NextCursorToggle(now);
  if (CellsBlink(screen)) return NextBlinkToggle(now);
  return std::nullopt;
}

}  // namespace console::window
