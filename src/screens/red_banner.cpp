// SPDX-License-Identifier: MIT
#include "screens/red_banner.h"

#include <string>

#include "screens/board_layout.h"

namespace screens {

// Blanks the whole row in red first, so that nothing of the status bar shows beside the text, and
// only then writes the text over it.
void RedBanner(console::Console& con, int column, std::string_view text) {
  namespace color = console::color;
  con.SetColor(color::kWhite, color::kRed);
  con.MoveCursor(board::kStatusRow, 1, console::kHiddenCursor);
  con.PutText(std::string(console::kCols, ' '));
  con.SetColor(color::kWhite);
  con.MoveCursor(board::kStatusRow, column);
  con.PutText(text);
}

}  // namespace screens
