// SPDX-License-Identifier: MIT
#include "hosts/terminal/text_view.h"

#include "console/vocabulary.h"

namespace console {

// Paints the text screen, centred, into a picture of cells, turning PC colors into pens for the
// terminal's color depth. Draw repaints damaged cells, plus blinking ones when the blink phase
// flips, and keeps the screen and phase for the next call. Remember updates the kept screen
// without painting and leaves the phase alone.
Pen PenFor(int fg, int bg, ColorDepth depth) {
  Pen pen;
  if (depth == ColorDepth::kNone) {
    // Without colors the background decides: on black or brown only bright foregrounds turn bold,
    // red turns bold, and other backgrounds are reversed.
    const bool plain = bg == color::kBlack || bg == color::kBrown;
    pen.reverse = !plain && bg != color::kRed;
    pen.bold = bg == color::kRed || (plain && fg >= color::kBright);
    return pen;
  }
  const TerminalColor f = TerminalColorFor(fg, depth);
  const TerminalColor b = TerminalColorFor(bg, depth);
  pen.fg = f.index;
  pen.bg = b.index;
  pen.bold = f.bold;
  return pen;
}

CursorStyle StyleFor(const CursorShape& shape) {
  return shape.start >= 7 ? CursorStyle::kUnderline : CursorStyle::kBlock;
}

TextOrigin CentreText(int rows, int cols) {
  // An odd leftover goes below or to the right: 30 rows leave 2 above and 3 below. A picture no
  // larger than the screen starts at 0.
  return TextOrigin{rows > kRows ? (rows - kRows) / 2 : 0, cols > kCols ? (cols - kCols) / 2 : 0};
}

TextView::TextView(ColorDepth depth, const GlyphEncoder& glyphs) : depth_(depth), glyphs_(glyphs) {}

Cell TextView::CellOf(std::uint8_t ch, std::uint8_t color, bool blink_on) const {
  const CellLook look = LookOf(color, blink_on);
  if (look.hidden) {
    // A blank in the background color, with a foreground that exists beside it.
    return Cell::Of(
        " ", PenFor(look.bg == color::kGrey ? color::kBlack : color::kGrey, look.bg, depth_));
  }
  return Cell::Of(glyphs_.Pc(ch), PenFor(look.fg, look.bg, depth_));
}

void TextView::Remember(const TextScreen& screen) {
  if (!last_ || *last_ != screen) last_ = screen;
  any_blinking_ = screen.AnyBlinking();
}

void TextView::Draw(const TextScreen& screen, const ScreenDamage& damage, bool blink_on, bool fresh,
                    Picture& picture) {
  const bool blink_changed = blink_on != blink_on_;
  const bool everywhere = fresh || damage.IsEverything() || !last_;
  const TextOrigin at = CentreText(picture.Rows(), picture.Cols());
  // A fresh picture is blanked whole first, because the loop below never reaches the margins
  // around the centred screen.
  if (fresh) {
    const Cell black = CellOf(' ', 0x07, true);  // a blank as the PC clears its screen
    for (int r = 0; r < picture.Rows(); ++r) {
      for (int c = 0; c < picture.Cols(); ++c) picture.At(r, c) = black;
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    // A blink flip can touch undamaged rows, so then no row is skipped and the cells are tested
    // one by one.
    if (!everywhere && !blink_changed && !damage.CoversRow(row)) continue;
    for (int col = 1; col <= kCols; ++col) {
      const std::uint8_t color = screen.ColorAt(row, col);
      if (everywhere || damage.Covers(row, col) || (blink_changed && (color & 0x80) != 0)) {
        picture.At(at.top + row - 1, at.left + col - 1) =
            CellOf(screen.CharAt(row, col), color, blink_on);
      }
    }
  }
  const CursorShape& shape = screen.Cursor();
  picture.cursor.visible = shape.visible;
  // Screen positions count from 1 and the picture's from 0: with 2 rows above, screen row 1 lands
  // on picture row 2.
  picture.cursor.row = at.top + screen.RawRow() - 1;
  picture.cursor.col = at.left + screen.RawCol() - 1;
  picture.cursor.style = StyleFor(shape);
  if (!last_ || *last_ != screen) last_ = screen;
  blink_on_ = blink_on;
  any_blinking_ = screen.AnyBlinking();
}

}  // namespace console
