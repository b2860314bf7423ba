#include "hosts/terminal/graphics_painter.h"

#include <utility>

#include "hosts/terminal/size_notice.h"
#include "console/text_screen.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

GraphicsPainter::GraphicsPainter(const CellStyles& styles, ColorDepth depth)
    : styles_(styles), depth_(depth) {}

void GraphicsPainter::Paint(const GraphicsScreen& screen) {
  if (!last_) {
    last_ = std::make_unique<GraphicsScreen>(screen);
  } else if (*last_ != screen) {
    *last_ = screen;
  } else if (shown_.rows != 0) {
    return;  // the terminal shows it already
  }
  Draw(getmaxy(stdscr), getmaxx(stdscr));
}

void GraphicsPainter::Repaint() {
  if (last_) Draw(getmaxy(stdscr), getmaxx(stdscr));
}

void GraphicsPainter::Invalidate() {
  shown_ = HalfBlockGrid{};
  notice_rows_ = notice_cols_ = 0;
}

void GraphicsPainter::Draw(int rows, int cols) {
  if (rows < kRows || cols < kCols) {
    shown_ = HalfBlockGrid{};
    if (notice_rows_ == rows && notice_cols_ == cols) return;
    DrawSizeNotice(rows, cols);
    leaveok(stdscr, TRUE);
    curs_set(0);
    wrefresh(stdscr);
    notice_rows_ = rows;
    notice_cols_ = cols;
    return;
  }
  HalfBlockGrid grid = ScaleToHalfBlocks(*last_, rows, cols);
  const bool everything = shown_.rows != rows || shown_.cols != cols;
  if (!everything && grid == shown_) return;
  if (everything) {
    clearok(curscr, TRUE);
    leaveok(stdscr, TRUE);
    curs_set(0);
    notice_rows_ = notice_cols_ = 0;
  }
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < cols; ++col) {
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
