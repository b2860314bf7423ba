// SPDX-License-Identifier: MIT
#include "rules/enter_line.h"

#include <algorithm>
#include <cmath>

#include "console/key_text.h"

namespace rules {
namespace {

using console::code::kBackspace;
using console::code::kEnter;
using console::code::kEsc;
using console::code::kTab;

int Whole(float x) { return static_cast<int>(std::lround(x)); }

void TrimBlanks(std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Backspace and the left arrow: blank `blanks` cells from one column left of the cursor and
// step the field back one column. An echoed control code can leave the cursor in column 1;
// the erase then stays in column 1, so the text and the cursor still agree. After such a code
// the right arrow's count can also pass column 80 (its blank wrapped); the step back then
// stops in column 80, which the cursor can reach.
void Erase(console::Console& con, std::string& text, float& column, int blanks) {
  if (text.empty()) return;
  con.MoveCursor(con.CursorRow(), std::max(1, con.CursorCol() - 1));
  con.PutText(std::string(static_cast<std::size_t>(blanks), ' '));
  const int back = std::clamp(Whole(column) - 1, 1, console::kCols);
  con.MoveCursor(con.CursorRow(), back);
  column = static_cast<float>(back);
  text.pop_back();
}

}  // namespace

void EnterLine(console::Console& con, std::string& text, float& row, float& column,
               float& maxLength) {
  con.MoveCursor(Whole(row), Whole(column), console::kBlockCursor);
  text.clear();
  for (;;) {
    console::KeyText key;
    while (key.empty()) key = con.PollKey();
    const int first = static_cast<unsigned char>(key.front());
    const int last = static_cast<unsigned char>(key.back());

    if (first == kEsc) {
      text = key;
      break;
    }
    if (first == kEnter) break;
    if (first == kTab) continue;
    if (first == kBackspace) {
      Erase(con, text, column, 1);
      continue;
    }
    // Every other key: a full field takes nothing, the function and arrow keys included.
    if (static_cast<float>(text.size()) == maxLength) continue;
    if (key.size() == 1) {
      con.PutText(key);
      text += key;
      row = static_cast<float>(con.CursorRow());
      column = static_cast<float>(con.CursorCol());
      continue;
    }
    switch (last) {
      case console::scan::kLeft:
        Erase(con, text, column, 2);
        break;
      case console::scan::kRight:
        if (static_cast<float>(text.size()) < maxLength - 2) {
          con.PutText(" ");
          text += ' ';
          column += 1;
        }
        break;
      case console::scan::kF1:
      case console::scan::kF1 + 1:
      case console::scan::kF1 + 2:
      case console::scan::kF1 + 3:
        text = key;
        return;
      default:
        break;
    }
  }
  TrimBlanks(text);
  maxLength = static_cast<float>(text.size());
}

}  // namespace rules
