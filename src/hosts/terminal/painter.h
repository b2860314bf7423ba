// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "hosts/terminal/cell_picture.h"
#include "hosts/terminal/control_strings.h"

namespace hosts::terminal {

// What the terminal shows and how it is set, as far as the game has told it.
struct TerminalState {
  CellPicture shown;          // every cell as drawn; meaningful only while screen_known
  bool screen_known = false;  // false: the next paint clears the screen first
  Pen pen;                    // what the next glyph is drawn with
  bool pen_known = false;
  int row = -1;  // where the cursor stands (-1: not known)
  int col = -1;
  int cursor_shown = -1;  // 1 shown, 0 hidden, -1 not known
  int style = -1;         // the CursorStyle set, -1 none yet (the terminal's own)

  // Nothing is known about the screen, the pen or the cursor (the style set stays set).
  void Forget() {
    screen_known = pen_known = false;
    row = col = cursor_shown = -1;
  }
};

// The painter: appends to `out` the bytes that make a terminal showing what `state` says show
// `wanted` instead, and makes `state` say so. Deterministic, and it sends only what changes:
// a screen not known (or of another size) is cleared first, then only the cells that differ
// are drawn, a run of equal ones at once (as a repeat where that is shorter), a move only
// where the cursor does not stand already, only the attributes and colors that differ; the
// cursor is hidden before drawing when it is to be hidden, and moved, styled and shown last
// when it is to be shown. Where a glyph in the last cell would scroll the screen, that cell is
// left alone.
void Paint(TerminalState& state, const CellPicture& wanted, const ControlStrings& strings,
           std::string& out);

}  // namespace hosts::terminal
