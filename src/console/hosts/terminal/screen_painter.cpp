#include "console/hosts/terminal/screen_painter.h"

#include "console/cp437.h"
#include "console/hosts/terminal/size_notice.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

ScreenPainter::ScreenPainter(const CellStyles& styles) : styles_(styles) {}

void ScreenPainter::Paint(const TextScreen& screen, bool blink_on) {
  const int rows = getmaxy(stdscr);
  const int cols = getmaxx(stdscr);
  if (rows < kRows || cols < kCols) {
    if (!last_ || *last_ != screen) last_ = screen;
    any_blinking_ = last_->AnyBlinking();
    if (notice_rows_ != rows || notice_cols_ != cols || valid_) DrawNotice(rows, cols);
    valid_ = false;
    return;
  }
  const bool everything = !valid_ || !last_;
  if (everything) {
    werase(stdscr);
    clearok(curscr, TRUE);
    notice_rows_ = notice_cols_ = 0;
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const std::uint8_t ch = screen.CharAt(row, col);
      const std::uint8_t colour = screen.ColourAt(row, col);
      const bool changed = everything || ch != last_->CharAt(row, col) ||
                           colour != last_->ColourAt(row, col) ||
                           ((colour & 0x80) != 0 && blink_on != blink_on_);
      if (changed) DrawCell(row, col, ch, colour, blink_on);
    }
  }
  const bool visible = screen.Cursor().visible;
  if (visible) {
    leaveok(stdscr, FALSE);
    wmove(stdscr, screen.RawRow() - 1, screen.RawCol() - 1);
  } else {
    leaveok(stdscr, TRUE);
    ShowCursor(false);  // before the refresh, so it never flashes at the new place
  }
  wrefresh(stdscr);
  if (visible) ShowCursor(true);  // after the refresh, once it stands at its place
  if (!last_ || *last_ != screen) last_ = screen;
  blink_on_ = blink_on;
  any_blinking_ = screen.AnyBlinking();
  valid_ = true;
}

void ScreenPainter::Repaint(bool blink_on) {
  if (!last_) return;
  const TextScreen screen = *last_;
  Paint(screen, blink_on);
}

void ScreenPainter::Invalidate() {
  valid_ = false;
  notice_rows_ = notice_cols_ = 0;
  cursor_state_ = -1;
}

void ScreenPainter::DrawCell(int row, int col, std::uint8_t ch, std::uint8_t colour,
                             bool blink_on) {
  const CellLook look = LookOf(colour, blink_on);
  // A hidden glyph is a blank in the background colour, drawn with a pair that exists.
  const int fg = look.hidden ? (look.bg == 7 ? 0 : 7) : look.fg;
  const CellStyle& style = styles_.For(fg, look.bg);
  const wchar_t glyph[2] = {look.hidden ? L' ' : static_cast<wchar_t>(Cp437ToUnicode(ch)), L'\0'};
  cchar_t cell;
  setcchar(&cell, glyph, static_cast<attr_t>(style.attributes), style.pair, nullptr);
  // The bottom right cell reports an error because the cursor cannot move past it; the
  // cell is drawn all the same.
  mvwadd_wch(stdscr, row - 1, col - 1, &cell);
}

void ScreenPainter::DrawNotice(int rows, int cols) {
  DrawSizeNotice(rows, cols);
  leaveok(stdscr, TRUE);
  ShowCursor(false);
  wrefresh(stdscr);
  notice_rows_ = rows;
  notice_cols_ = cols;
}

void ScreenPainter::ShowCursor(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (wanted == cursor_state_) return;
  curs_set(wanted);
  cursor_state_ = wanted;
}

}  // namespace console
