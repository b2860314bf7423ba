// SPDX-License-Identifier: MIT
#include "hosts/terminal/painter.h"

#include <algorithm>
#include <cstring>

namespace hosts::terminal {
namespace {

// Appends control strings to the output and records their effect in the state in the same step, so
// the state describes the terminal once the output is written. Each method compares with the state
// first and sends only what differs.
class Frame {
 public:
  Frame(TerminalState& state, const ControlStrings& strings, std::string& out)
      : state_(state), s_(strings), out_(out) {}

  void Clear(int rows, int cols) {
    // Attributes are reset before the clear string, since many terminals fill the cleared cells
    // with the current background.
    out_ += s_.plain;
    state_.pen = Pen{};
    state_.pen_known = true;
    state_.shown = CellPicture(rows, cols);
    if (s_.clear.empty()) {
      // No way to clear: every cell is drawn, as none is known.
      for (int r = 0; r < rows; ++r) {
        // Size 0 makes the remembered cell differ from a wanted cell that has a glyph, so the
        // comparison in Paint draws it.
        for (int c = 0; c < cols; ++c) state_.shown.At(r, c).size = 0;
      }
    } else {
      out_ += s_.clear;
      state_.row = state_.col = 0;
    }
    state_.screen_known = true;
  }

  void MoveTo(int row, int col) {
    // An unknown position is held as -1, which equals no real cell, so the move is then sent.
    if (row == state_.row && col == state_.col) return;
    out_ += s_.Move(row, col);
    state_.row = row;
    state_.col = col;
  }

  void Use(const Pen& pen) {
    Pen& now = state_.pen;
    if (state_.pen_known && pen == now) return;
    // Bold, reverse and a set color are taken away only by the plain string, which drops
    // everything at once. Going from bold red to red therefore sends plain, then red again.
    const bool drops = (now.bold && !pen.bold) || (now.reverse && !pen.reverse) ||
                       (now.fg >= 0 && pen.fg < 0) || (now.bg >= 0 && pen.bg < 0);
    if (!state_.pen_known || drops) {
      out_ += s_.plain;
      now = Pen{};
      state_.pen_known = true;
    }
    if (pen.bold && !now.bold) out_ += s_.bold;
    if (pen.reverse && !now.reverse) out_ += s_.reverse;
    if (pen.fg != now.fg) out_ += s_.Foreground(pen.fg);
    if (pen.bg != now.bg) out_ += s_.Background(pen.bg);
    now = pen;
  }

  void PutRun(const Cell& cell, int count, int cols) {
    const std::string_view glyph = cell.Glyph();
    // Only plain ASCII is repeated: that is what every terminal with a repeat agrees on.
    const bool plain = glyph.size() == 1 && glyph[0] >= 0x20 && glyph[0] < 0x7F;
    std::string repeated;
    if (count > 1 && plain && !s_.repeat.empty()) repeated = s_.Repeat(glyph[0], count);
    // The repeat string must be shorter than the characters it replaces: at 6 bytes it serves a
    // run of 7 but not of 6.
    if (!repeated.empty() && repeated.size() < static_cast<std::size_t>(count)) {
      out_ += repeated;
    } else {
      for (int i = 0; i < count; ++i) out_ += glyph;
    }
    if (state_.row < 0 || state_.col < 0) return;
    state_.col += count;
    // In 80 columns, two cells from column 78 reach 80, so the position becomes unknown and the
    // next MoveTo sends a full move.
    if (state_.col >= cols) state_.row = state_.col = -1;  // at the margin: left to the terminal
  }

  void ShowCursor(bool visible) {
    const int wanted = visible ? 1 : 0;
    if (wanted == state_.cursor_shown) return;
    out_ += visible ? s_.show_cursor : s_.hide_cursor;
    state_.cursor_shown = wanted;
  }

  void Style(CursorStyle style) {
    if (s_.cursor_style.empty() || state_.style == static_cast<int>(style)) return;
    out_ += s_.Style(style);
    state_.style = static_cast<int>(style);
  }

 private:
  TerminalState& state_;
  const ControlStrings& s_;
  std::string& out_;
};

}  // namespace

void Paint(TerminalState& state, const CellPicture& wanted, const ControlStrings& strings,
           std::string& out) {
  Frame frame(state, strings, out);
  const int rows = wanted.Rows();
  const int cols = wanted.Cols();
  if (!state.screen_known || state.shown.Rows() != rows || state.shown.Cols() != cols) {
    frame.Clear(rows, cols);
  }
  if (!wanted.cursor.visible) frame.ShowCursor(false);  // first, so it never shows at the cells
  // Writing the bottom right cell can scroll some terminals; -1 matches no row, so nothing is left
  // out.
  const int last_row = strings.skip_last_cell ? rows - 1 : -1;
  for (int row = 0; row < rows; ++row) {
    const Cell* want = wanted.Row(row);
    Cell* shown = &state.shown.At(row, 0);
    const int end = row == last_row ? cols - 1 : cols;
    // Cells have no padding, so a row compares byte for byte (see Cell).
    if (std::memcmp(want, shown, sizeof(Cell) * static_cast<std::size_t>(end)) == 0) continue;
    for (int col = 0; col < end;) {
      if (want[col] == shown[col]) {
        ++col;
        continue;
      }
      // A run ends at a different cell or at one already shown correctly. Wanting AAAA over xxAx
      // gives a run of two, a skipped cell, then a run of one.
      int stop = col + 1;
      while (stop < end && want[stop] == want[col] && !(want[stop] == shown[stop])) ++stop;
      frame.MoveTo(row, col);
      frame.Use(want[col].pen);
      frame.PutRun(want[col], stop - col, cols);
      // Recording the run here lets the next Paint of the same picture skip these cells.
      std::copy(want + col, want + stop, shown + col);
      col = stop;
    }
  }
  if (wanted.cursor.visible) {
    frame.MoveTo(wanted.cursor.row, wanted.cursor.col);
    frame.Style(wanted.cursor.style);
    frame.ShowCursor(true);  // last, once it stands at its place
  }
  state.shown.cursor = wanted.cursor;
}

}  // namespace hosts::terminal
