// SPDX-License-Identifier: MIT
#include "screens/red_banner.h"

#include <string>

namespace screens {

void RedBanner(console::Console& con, int column, std::string_view text) {
  namespace color = console::color;
  con.SetColor(color::kWhite, color::kRed);
  con.MoveCursor(25, 1, console::kHiddenCursor);
  // Blanking all 80 columns first clears whatever the row held, so a short text leaves no old
  // characters on either side.
  con.PutText(std::string(80, ' '));
  con.SetColor(color::kWhite);
  con.MoveCursor(25, column);
  con.PutText(text);
}

}  // namespace screens
