/*
 * Draws the graphics screen with ncurses as colored half blocks, sending only changed cells. Paint
 * stores the new screen in last_, and Draw scales it, compares the result with shown_ and hands
 * the differing cells to DrawCell before one refresh. An empty shown_ stands for unknown terminal
 * contents: Invalidate and the size notice leave it so, and the next Draw of the picture then
 * starts over. Curses must be running before Paint or Repaint.
 */
#include "hosts/terminal/graphics_painter.h"

#include <utility>

#include "hosts/terminal/size_notice.h"
#include "console/text_screen.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

GraphicsPainter::GraphicsPainter(const CellStyles& styles, ColorDepth depth)
    : styles_(styles), depth_(depth) {}

void GraphicsPainter::Paint(const GraphicsScreen& screen, const PixelDamage& damage) {
  if (!last_) {
    last_ = std::make_unique<GraphicsScreen>(screen);
  } else if (!damage.Nothing()) {
    *last_ = screen;
  } else if (shown_.rows != 0) {
    return;  // the terminal shows it already
  }
  Draw(getmaxy(stdscr), getmaxx(stdscr), damage);
}

void GraphicsPainter::Repaint() {
  // With the size unchanged this rescales the whole picture but draws only the cells that differ
  // from shown_.
  if (last_) Draw(getmaxy(stdscr), getmaxx(stdscr), PixelDamage::Everything());
}

void GraphicsPainter::Invalidate() {
  shown_ = HalfBlockGrid{};
  notice_rows_ = notice_cols_ = 0;
}

void GraphicsPainter::Draw(int rows, int cols, const PixelDamage& damage) {
  if (rows < kRows || cols < kCols) {
    shown_ = HalfBlockGrid{};
    // The notice for this size is already up, so it is not drawn again.
    if (notice_rows_ == rows && notice_cols_ == cols) return;
    DrawSizeNotice(rows, cols);
    leaveok(stdscr, TRUE);
    curs_set(0);
    wrefresh(stdscr);
    notice_rows_ = rows;
    notice_cols_ = cols;
    return;
  }
  const bool everything = shown_.rows != rows || shown_.cols != cols;
  HalfBlockGrid grid;
  CellBlock block{0, 0, rows - 1, cols - 1};
  if (everything) {
    grid = ScaleToHalfBlocks(*last_, rows, cols);
  } else {
    // Only the cells that show a damaged pixel can change.
    if (!damage.Area()) return;
    grid = shown_;
    block = RescaleArea(*last_, *damage.Area(), grid);
    // Damaged pixels can scale to the same colors as before; then no refresh is needed.
    if (grid == shown_) return;
  }
  if (everything) {
    // Makes the next refresh clear the terminal and send the whole screen, since the library's own
    // record of it may be out of date.
    clearok(curscr, TRUE);
    leaveok(stdscr, TRUE);
    curs_set(0);
    notice_rows_ = notice_cols_ = 0;
  }
  for (int row = block.top; row <= block.bottom; ++row) {
    for (int col = block.left; col <= block.right; ++col) {
      const HalfBlock& cell = grid.At(row, col);
      if (everything || cell != shown_.At(row, col)) DrawCell(row, col, cell);
    }
  }
  wrefresh(stdscr);
  shown_ = std::move(grid);
}

void GraphicsPainter::DrawCell(int row, int col, HalfBlock cell) {
  const HalfBlockLook look = LookOfHalfBlock(cell, depth_);
  const CellStyle& style = styles_.For(look.fg, look.bg);
  const wchar_t glyph[2] = {static_cast<wchar_t>(look.glyph), L'\0'};
  cchar_t drawn;
  setcchar(&drawn, glyph, static_cast<attr_t>(style.attributes), style.pair, nullptr);
  // The bottom right cell reports an error because the cursor cannot move past it; the
  // cell is drawn all the same.
  mvwadd_wch(stdscr, row, col, &drawn);
}

}  // namespace console
