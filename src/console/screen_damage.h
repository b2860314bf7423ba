// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <bitset>
#include <cstddef>

#include "console/text_size.h"

namespace console {

// What a run of writing operations changed on the text screen, the way a terminal emulator
// reports damage: the cells written, the rows that scrolling moved, or everything. Whoever
// shows the screen draws only what the damage covers; every other cell shows what it showed
// before.
//
// As a recipe: take the screen as it was, move the scroll rows up by Scrolled().count rows
// (row r takes what row r + count showed; the rows scrolled in are written ones), then draw
// every written cell from what it holds now. Rows and columns are 1-based (not checked).
class ScreenDamage {
 public:
  // Rows `top` to `bottom` moved up by `count` rows (none when count is 0).
  struct Scroll {
    int top = 1;
    int bottom = kRows;
    int count = 0;
    bool operator==(const Scroll&) const = default;
  };

  ScreenDamage() = default;  // nothing changed
  static ScreenDamage Everything();

  // --- recording --------------------------------------------------------------------------
  void MarkCell(int row, int col) { written_[Slot(row)].set(Slot(col)); }
  void MarkRows(int top, int bottom);  // every cell of rows top to bottom written
  void MarkEverything() { everything_ = true; }
  // Rows top + 1 to bottom moved up one row, row top dropped, and row bottom written anew.
  void ScrollUp(int top, int bottom);
  // What `later` changed after this: the damage of both, one after the other.
  void Add(const ScreenDamage& later);

  // --- reading ----------------------------------------------------------------------------
  bool Nothing() const;
  bool IsEverything() const { return everything_; }
  const Scroll& Scrolled() const { return scroll_; }
  // The cell is to be drawn from what it holds (also when everything changed).
  bool Written(int row, int col) const {
    return everything_ || written_[Slot(row)].test(Slot(col));
  }
  // The cell may show something else than before: it was written or scrolling moved it.
  bool Covers(int row, int col) const { return Written(row, col) || Moved(row); }
  // Some cell of the row may show something else than before.
  bool CoversRow(int row) const { return everything_ || written_[Slot(row)].any() || Moved(row); }

 private:
  static std::size_t Slot(int n) { return static_cast<std::size_t>(n - 1); }
  bool Moved(int row) const {
    return scroll_.count > 0 && row >= scroll_.top && row <= scroll_.bottom;
  }
  // Moves the marks of rows top to bottom up by `count`; the rows moved in are unmarked.
  void ShiftMarks(int top, int bottom, int count);

  bool everything_ = false;
  Scroll scroll_{};
  std::array<std::bitset<kCols>, kRows> written_{};
};

}  // namespace console
