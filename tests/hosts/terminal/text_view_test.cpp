// SPDX-License-Identifier: MIT
#include "hosts/terminal/text_view.h"

#include <gtest/gtest.h>

#include <string>

#include "console/vocabulary.h"

namespace console {
namespace {

// In a terminal larger than the screen, the 80 x 25 cells stand in its middle on the PC's
// black, the cursor with them, as the window shows the PC's screen in the middle of its own.
TEST(TextView, TheScreenStandsCentredOnBlack) {
  struct Case {
    int rows, cols, top, left;
  } const cases[] = {
      {25, 80, 0, 0}, {26, 81, 0, 0}, {27, 82, 1, 1}, {30, 100, 2, 10}, {50, 200, 12, 60},
  };
  const GlyphEncoder glyphs(true);
  TextScreen screen;
  screen.SetCell(1, 1, 'A', 0x1E);    // yellow on blue, the title bar's colors
  screen.SetCell(25, 80, 'Z', 0x1F);  // white on blue, the status bar's
  screen.MoveTo(5, 16);
  screen.SetCursorShape({true, 1, 14});
  const Pen black = PenFor(color::kGrey, color::kBlack, ColorDepth::kCube);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    EXPECT_EQ(CentreText(c.rows, c.cols), (TextOrigin{c.top, c.left}));
    TextView view(ColorDepth::kCube, glyphs);
    Picture picture(c.rows, c.cols);
    view.Draw(screen, ScreenDamage::Everything(), true, true, picture);
    EXPECT_EQ(picture.At(c.top, c.left), Cell::Of("A", PenFor(14, 1, ColorDepth::kCube)));
    EXPECT_EQ(picture.At(c.top + 24, c.left + 79), Cell::Of("Z", PenFor(15, 1, ColorDepth::kCube)));
    EXPECT_EQ(picture.cursor.row, c.top + 4);
    EXPECT_EQ(picture.cursor.col, c.left + 15);
    // Every cell outside the screen is a black blank.
    int outside = 0;
    for (int r = 0; r < c.rows; ++r) {
      for (int col = 0; col < c.cols; ++col) {
        const bool inside = r >= c.top && r < c.top + 25 && col >= c.left && col < c.left + 80;
        if (inside) continue;
        ++outside;
        EXPECT_EQ(picture.At(r, col), Cell::Of(" ", black)) << r << ", " << col;
      }
    }
    EXPECT_EQ(outside, c.rows * c.cols - 25 * 80);
  }
}

}  // namespace
}  // namespace console
