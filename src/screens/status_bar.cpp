// SPDX-License-Identifier: MIT
#include "screens/status_bar.h"

#include <array>
#include <string>

#include "screens/board_layout.h"

namespace screens {
namespace {

namespace color = console::color;

// Draws the key legend as a run of colored pieces written end to end, so the blanks inside each
// piece alone set the spacing.
struct LegendText {
  int foreground;
  const char* text;
};

// The pieces hold 2+10+3+17+4+22+2+8+4+6 = 78 characters, which from column 3 reach column 80; a
// change to one has to be balanced in another.
constexpr std::array<LegendText, 10> kLegend = {{
    {color::kWhite, "F1"},
    {color::kGrey, " Help     "},
    {color::kWhite, " F2"},
    {color::kGrey, " Pause Game      "},
    {color::kWhite, " F3 "},
    {color::kGrey, " Snitch the number    "},
    {color::kWhite, "F4"},
    {color::kGrey, " Reset  "},
    {color::kWhite, " Esc"},
    {color::kGrey, " Quit "},
}};

}  // namespace

void StatusBar(console::Console& con) {
  con.SetColor(color::kWhite, color::kBlue);
  con.MoveCursor(board::kStatusRow, 1);
  con.PutText(std::string(console::kCols, ' '));
  con.MoveCursor(board::kStatusRow, 3);
  for (const LegendText& part : kLegend) {
    con.SetColor(part.foreground);
    con.PutText(part.text);
  }
}

}  // namespace screens
