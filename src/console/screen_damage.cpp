// SPDX-License-Identifier: MIT
#include "console/screen_damage.h"

#include <algorithm>

namespace console {

// Keeps a record of written cells plus at most one scroll, and merges such records in time order.
// Add does the merging: ScrollUp builds a one-row record and passes it through there, so single
// scrolls and whole records follow the same rule. Once everything is marked, further additions
// change nothing.
ScreenDamage ScreenDamage::Everything() {
  ScreenDamage damage;
  damage.MarkEverything();
  return damage;
}

void ScreenDamage::MarkRows(int top, int bottom) {
  for (int row = top; row <= bottom; ++row) written_[Slot(row)].set();
}

void ScreenDamage::ShiftMarks(int top, int bottom, int count) {
  // With a positive count, going from the top down reads each source row before it is overwritten.
  for (int row = top; row <= bottom; ++row) {
    if (row + count <= bottom) {
      written_[Slot(row)] = written_[Slot(row + count)];
    } else {
      written_[Slot(row)].reset();
    }
  }
}

void ScreenDamage::ScrollUp(int top, int bottom) {
  ScreenDamage one;
  one.scroll_ = {top, bottom, 1};
  one.written_[Slot(bottom)].set();
  Add(one);
}

void ScreenDamage::Add(const ScreenDamage& later) {
  if (everything_) return;
  if (later.everything_) {
    everything_ = true;
    return;
  }
  if (const Scroll& next = later.scroll_; next.count > 0) {
    if (scroll_.count > 0 && (scroll_.top != next.top || scroll_.bottom != next.bottom)) {
      // Two scrolls of different rows make no single move: the rows the earlier one moved
      // are drawn from what they hold instead.
      MarkRows(scroll_.top, scroll_.bottom);
      scroll_.count = 0;
    }
    const int height = next.bottom - next.top + 1;
    // Marks made before the scroll travel with their cells: a mark in row 5 moves to row 4.
    ShiftMarks(next.top, next.bottom, std::min(next.count, height));
    scroll_ = {next.top, next.bottom, std::min(scroll_.count + next.count, height)};
  }
  // The later marks already name positions after the scroll, so they are merged unshifted.
  for (int row = 1; row <= kRows; ++row) written_[Slot(row)] |= later.written_[Slot(row)];
}

bool ScreenDamage::Nothing() const {
  return !everything_ && scroll_.count == 0 &&
         std::none_of(written_.begin(), written_.end(), [](const auto& row) { return row.any(); });
}

}  // namespace console
