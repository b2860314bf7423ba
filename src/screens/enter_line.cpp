// SPDX-License-Identifier: MIT
#include "screens/enter_line.h"

#include <algorithm>
#include <cmath>

#include "rules/line_edit.h"

namespace screens {
namespace {

int Whole(float x) { return static_cast<int>(std::lround(x)); }

// Backspace and the left arrow: blank `blanks` cells from one column left of the cursor and
// step the field back one column. An echoed control code can leave the cursor in column 1;
// the erase then stays in column 1, so the text and the cursor still agree. After such a code
// the right arrow's count can also pass column 80 (its blank wrapped); the step back then
// stops in column 80, which the cursor can reach.
void Erase(console::Console& con, float& column, int blanks) {
  con.MoveCursor(con.CursorRow(), std::max(1, con.CursorCol() - 1));
  con.PutText(std::string(static_cast<std::size_t>(blanks), ' '));
  const int back = std::clamp(Whole(column) - 1, 1, console::kCols);
  con.MoveCursor(con.CursorRow(), back);
  column = static_cast<float>(back);
}

}  // namespace

void EnterLine(console::Console& con, std::string& text, float& row, float& column,
               float& maxLength) {
  con.MoveCursor(Whole(row), Whole(column), console::kBlockCursor);
  text.clear();
  for (;;) {
    console::KeyText key;
    while (key.empty()) key = con.PollKey();
    switch (rules::EditLine(key, text, maxLength)) {
      case rules::LineChange::kNone:
        break;
      case rules::LineChange::kTyped:
        con.PutText(key);
        row = static_cast<float>(con.CursorRow());
        column = static_cast<float>(con.CursorCol());
        break;
      case rules::LineChange::kRubbedOut:
        Erase(con, column, 1);
        break;
      case rules::LineChange::kRubbedOutTwo:
        Erase(con, column, 2);
        break;
      case rules::LineChange::kBlankAdded:
        con.PutText(" ");
        column += 1;
        break;
      case rules::LineChange::kEnded:
        return;
    }
  }
}

}  // namespace screens
