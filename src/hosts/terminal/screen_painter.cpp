#include "hosts/terminal/screen_painter.h"

#include <climits>
#include <cwchar>
#include <string>

#include "console/cp437.h"
#include "hosts/terminal/size_notice.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace console {
namespace {

// The pen the terminal library draws a style with: its pair's colors (pair 0 is the
// terminal's default colors) and its attributes.
Pen PenOf(const CellStyle& style) {
  Pen pen;
  pen.bold = (style.attributes & static_cast<unsigned>(A_BOLD)) != 0;
  pen.reverse = (style.attributes & static_cast<unsigned>(A_REVERSE)) != 0;
  short fg = -1;
  short bg = -1;
  if (style.pair != 0 && pair_content(style.pair, &fg, &bg) == OK) {
    pen.fg = fg;
    pen.bg = bg;
  }
  return pen;
}

// A glyph in the character set of the player's locale; '?' where it has none.
std::string Encoded(char32_t glyph) {
  if (glyph < 0x80) return std::string(1, static_cast<char>(glyph));
  char bytes[MB_LEN_MAX];
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
  if (n == static_cast<std::size_t>(-1)) return "?";
  return std::string(bytes, n);
}

}  // namespace

ScreenPainter::ScreenPainter(const CellStyles& styles, int fd)
    : writer_(ControlStrings::OfCurrentTerminal()), fd_(fd) {
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg)
      pens_[static_cast<std::size_t>(fg * 8 + bg)] = PenOf(styles.For(fg, bg));
  }
  skip_last_cell_ = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  KeepLibraryQuiet();
}

void ScreenPainter::KeepLibraryQuiet() {
  // Reading a key refreshes a window with changes; the library's window holds none of what
  // this painter draws, so it must not be drawn over it.
  untouchwin(stdscr);
}

void ScreenPainter::Paint(const TextScreen& screen, const ScreenDamage& damage, bool blink_on) {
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
  if (everything) ClearThroughLibrary();
  writer_.SetWidth(cols);
  // Drawing the bottom right cell of a terminal of just 80 x 25 would scroll some terminals.
  const bool skip_last = skip_last_cell_ && rows == kRows && cols == kCols;
  const bool visible = screen.Cursor().visible;
  if (!visible) writer_.ShowCursor(false);  // first, so it never shows at the cells drawn
  // Only a cell the damage covers can differ from what was painted; a change of the blink
  // phase concerns the blinking cells wherever they are.
  const bool blink_changed = blink_on != blink_on_;
  const bool look_everywhere = everything || damage.IsEverything() || blink_changed;
  for (int row = 1; row <= kRows; ++row) {
    if (!look_everywhere && !damage.CoversRow(row)) continue;
    // The changed cells of the row as glyphs and pens; a run of equal ones goes out at once.
    std::array<bool, kCols> changed{};
    std::array<std::string, kCols> glyphs;
    std::array<std::size_t, kCols> pens{};
    for (int col = 1; col <= kCols; ++col) {
      const std::uint8_t ch = screen.CharAt(row, col);
      const std::uint8_t color = screen.ColorAt(row, col);
      const auto i = static_cast<std::size_t>(col - 1);
      const bool differs = !everything && damage.Covers(row, col) &&
                           (ch != last_->CharAt(row, col) || color != last_->ColorAt(row, col));
      changed[i] = (everything || differs || ((color & 0x80) != 0 && blink_changed)) &&
                   !(skip_last && row == kRows && col == kCols);
      if (changed[i]) Describe(ch, color, blink_on, glyphs[i], pens[i]);
    }
    for (std::size_t i = 0; i < kCols;) {
      if (!changed[i]) {
        ++i;
        continue;
      }
      std::size_t end = i + 1;
      while (end < kCols && changed[end] && glyphs[end] == glyphs[i] && pens[end] == pens[i]) {
        ++end;
      }
      writer_.MoveTo(row - 1, static_cast<int>(i));
      writer_.Use(pens_[pens[i]]);
      writer_.PutRun(glyphs[i], static_cast<int>(end - i));
      i = end;
    }
  }
  if (visible) {
    writer_.MoveTo(screen.RawRow() - 1, screen.RawCol() - 1);
    writer_.ShowCursor(true);  // last, once it stands at its place
  }
  writer_.Flush(fd_);
  KeepLibraryQuiet();
  drawn_ = true;
  if (!last_ || *last_ != screen) last_ = screen;
  blink_on_ = blink_on;
  any_blinking_ = screen.AnyBlinking();
  valid_ = true;
}

void ScreenPainter::Repaint(bool blink_on) {
  if (!last_) return;
  const TextScreen screen = *last_;
  Paint(screen, ScreenDamage(), blink_on);
}

void ScreenPainter::Invalidate() {
  valid_ = false;
  notice_rows_ = notice_cols_ = 0;
}

void ScreenPainter::Release() {
  clearok(curscr, TRUE);
  Invalidate();
  if (!drawn_) return;  // the terminal is as the library left it
  drawn_ = false;
  writer_.Plain();
  writer_.ShowCursor(false);
  // Back where the library last put the cursor (home, see ClearThroughLibrary), so that what
  // it sends next (a move from there, its wrap-up at the end) lands where it believes.
  writer_.MoveTo(0, 0);
  writer_.Flush(fd_);
}

void ScreenPainter::ClearThroughLibrary() {
  // The library clears from the state it believes the terminal in; it also takes the
  // terminal back into the game's screen and modes after a suspension or a program.
  Release();
  werase(stdscr);
  leaveok(stdscr, FALSE);
  wmove(stdscr, 0, 0);
  wrefresh(stdscr);
  leaveok(stdscr, TRUE);
  writer_.AssumeLibraryState(0, 0);
}

void ScreenPainter::Describe(std::uint8_t ch, std::uint8_t color, bool blink_on, std::string& glyph,
                             std::size_t& pen) const {
  const CellLook look = LookOf(color, blink_on);
  // A hidden glyph is a blank in the background color, drawn with a pen that exists.
  const int fg = look.hidden ? (look.bg == 7 ? 0 : 7) : look.fg;
  pen = static_cast<std::size_t>(fg * 8 + look.bg);
  glyph = look.hidden ? std::string(" ") : Encoded(Cp437ToUnicode(ch));
}

void ScreenPainter::DrawNotice(int rows, int cols) {
  Release();
  DrawSizeNotice(rows, cols);
  leaveok(stdscr, TRUE);
  curs_set(0);
  wrefresh(stdscr);
  writer_.AssumeLibraryState(-1, -1);
  notice_rows_ = rows;
  notice_cols_ = cols;
}

}  // namespace console
