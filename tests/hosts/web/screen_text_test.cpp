// SPDX-License-Identifier: MIT
#include "hosts/web/screen_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hosts::web {
namespace {

// The lines of a text, split at its line ends.
std::vector<std::string> LinesOf(const std::string& text) {
  // Starting with one empty line makes the result one longer than the number of line ends, so an
  // empty last row still counts.
  std::vector<std::string> lines(1);
  for (const char c : text) {
    if (c == '\n') {
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

TEST(ScreenText, ABlankScreenIsTwentyFiveEmptyLines) {
  // Line ends stand between the rows and not after the last: 25 rows need 24.
  EXPECT_EQ(ScreenText(console::TextScreen{}), std::string(24, '\n'));
}

TEST(ScreenText, EachRowAsItsGlyphsWithoutTheBlanksAtItsEnd) {
  console::TextScreen screen;
  screen.SetScrollRows(1, 25);
  screen.MoveTo(4, 4);
  // Starting in column 4, three untouched blanks and the text's own one make the four expected
  // below; the blank at the end is dropped.
  screen.Put(" My number: \xFE\xFE\xFE\xFE ", console::Ending::kNone);  // the masked secret
  screen.MoveTo(8, 1);
  screen.Put(" 1            1234          + 1  - 2 ", console::Ending::kNone);
  screen.MoveTo(12, 1);
  // Character 255 comes out as a plain blank.
  screen.Put("\x01 \x84\xFF\xE1", console::Ending::kNone);  // a smiley, a umlaut, 255, sharp s
  screen.MoveTo(25, 1);
  screen.Put(std::string(79, ' ') + "x", console::Ending::kNone);  // the last column
  const auto lines = LinesOf(ScreenText(screen));
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[3], "    My number: \u25A0\u25A0\u25A0\u25A0");
  EXPECT_EQ(lines[7], " 1            1234          + 1  - 2");
  EXPECT_EQ(lines[11], "\u263A \u00E4 \u00DF");
  EXPECT_EQ(lines[24], std::string(79, ' ') + "x");
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[23], "");
}

}  // namespace
}  // namespace hosts::web
