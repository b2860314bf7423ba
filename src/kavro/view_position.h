// SPDX-License-Identifier: MIT
#pragma once

namespace kavro {

// The part of the text the window shows: the first line and the first column on screen,
// both counted from 0.
struct ViewPosition {
  int top = 0;
  int left = 0;
  bool operator==(const ViewPosition&) const = default;
};

// The sizes a move is judged against: the text's lines and its widest line in columns, and
// the window's rows and columns for text (at least 1 each).
struct ViewExtent {
  int lines = 0;
  int widest = 0;
  int rows = 1;
  int cols = 1;
};

// What the player asks for: a line up or down, a step left or right, a page up or down,
// the first page or the last.
enum class ViewMove { kLineUp, kLineDown, kLeft, kRight, kPageUp, kPageDown, kHome, kEnd };

// Columns a left or right arrow moves the view sideways.
inline constexpr int kSideStep = 8;

// The position brought inside the text: the last page ends with the last line (a text
// shorter than the window stays at the top) and the widest line's end is the farthest right.
ViewPosition Clamp(ViewPosition at, const ViewExtent& extent);

// The position after a move, clamped. A page is the window's rows; Home and End go to the
// first and the last page and keep the sideways position.
ViewPosition Scroll(ViewPosition at, ViewMove move, const ViewExtent& extent);

}  // namespace kavro
