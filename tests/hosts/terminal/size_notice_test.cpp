// SPDX-License-Identifier: MIT
#include "hosts/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hosts::terminal {
namespace {

std::string RowText(const CellPicture& picture, int row) {
  std::string text;
  for (int c = 0; c < picture.Cols(); ++c) text += picture.At(row, c).Glyph();
  return text;
}

// A terminal too small for the screen shows the notice centred in its own colors, with the
// cursor hidden, whatever its size.
TEST(SizeNotice, TheNoticeStandsCentredInTheTerminal) {
  const CellPicture small = SizeNoticePicture(10, 40);
  // The paragraphs wrapped to the width, a blank line between two (there is room for them).
  std::vector<std::string> lines;
  for (const auto& paragraph : SizeNoticeParagraphs(40, 10)) {
    if (!lines.empty()) lines.emplace_back();
    for (const auto& line : WrapToWidth(paragraph, 40)) lines.push_back(line);
  }
  ASSERT_EQ(lines.size(), 8U);
  const int top = (10 - static_cast<int>(lines.size())) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string row = RowText(small, top + static_cast<int>(i));
    if (lines[i].empty()) {
      EXPECT_EQ(row, std::string(40, ' '));
      continue;
    }
    const std::size_t left = (40 - lines[i].size()) / 2;
    EXPECT_EQ(row.substr(left, lines[i].size()), lines[i]);
    EXPECT_EQ(row.find_first_not_of(' '), left);
  }
  EXPECT_FALSE(small.cursor.visible);
  EXPECT_EQ(small.At(top, 0).pen, Pen{});
  // One column, one row: what fits, nothing beyond the terminal.
  const CellPicture tiny = SizeNoticePicture(1, 1);
  EXPECT_EQ(tiny.Rows(), 1);
  EXPECT_EQ(tiny.Cols(), 1);
}

}  // namespace
}  // namespace hosts::terminal

namespace hosts::terminal {
namespace {

// What the notice asks for: one more row at the 80 x 24 most terminals open at, else what is
// missing of each; and always how to leave.
TEST(SizeNotice, SaysWhatIsMissingAndHowToLeave) {
  struct Case {
    int cols, rows;
    const char* needs;
  } const cases[] = {
      {80, 24, "One more row, please: make the window one row taller."},
      {120, 24, "One more row, please: make the window one row taller."},
      {79, 25, "It needs 1 more column: make the window larger or its font smaller."},
      {60, 30, "It needs 20 more columns: make the window larger or its font smaller."},
      {80, 20, "It needs 5 more rows: make the window larger or its font smaller."},
      {79, 24,
       "It needs 1 more column and 1 more row: make the window larger or its font smaller."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.cols) + " x " + std::to_string(c.rows));
    const auto paragraphs = SizeNoticeParagraphs(c.cols, c.rows);
    ASSERT_EQ(paragraphs.size(), 3U);
    EXPECT_EQ(paragraphs[0],
              "Tarvolenquistramonde needs a terminal of at least 80 x 25; this one is " +
                  std::to_string(c.cols) + " x " + std::to_string(c.rows) + ".");
    EXPECT_EQ(paragraphs[1], c.needs);
    EXPECT_EQ(paragraphs[2], "Ctrl+C leaves the game.");
  }
}

// At 80 x 24 the notice's paragraphs stand apart by a blank line, each on a line of its own.
TEST(SizeNotice, ParagraphsStandApartWhereThereIsRoom) {
  const CellPicture notice = SizeNoticePicture(24, 80);
  const auto paragraphs = SizeNoticeParagraphs(80, 24);
  const int top = (24 - 5) / 2;
  for (std::size_t i = 0; i < paragraphs.size(); ++i) {
    const std::string row = RowText(notice, top + 2 * static_cast<int>(i));
    EXPECT_EQ(row.substr((80 - paragraphs[i].size()) / 2, paragraphs[i].size()), paragraphs[i]);
  }
  EXPECT_EQ(RowText(notice, top + 1), std::string(80, ' '));
}

// xterm's window operation 8: the size in rows, then columns.
TEST(SizeNotice, TheTerminalIsAskedForRowsThenColumns) {
  EXPECT_EQ(ResizeRequest(25, 80), "\x1b[8;25;80t");
  EXPECT_EQ(ResizeRequest(25, 132), "\x1b[8;25;132t");
}

}  // namespace
}  // namespace hosts::terminal

namespace hosts::terminal {
namespace {

// The notice wraps by words, a size never broken: at 77 x 22 no line holds "22." alone.
TEST(SizeNotice, ASizeIsNeverBrokenAcrossLines) {
  struct Case {
    const char* text;
    int width;
    std::vector<std::string> lines;
  } const cases[] = {
      {"this one is 77 x 22.", 17, {"this one is", "77 x 22."}},
      {"at least 80 x 25; this", 12, {"at least", "80 x 25;", "this"}},
      {"a x b", 3, {"a x", "b"}},  // not a size
      {"x 5", 10, {"x 5"}},
  };
  for (const auto& c : cases) EXPECT_EQ(WrapToWidth(c.text, c.width), c.lines) << c.text;

  const CellPicture notice = SizeNoticePicture(22, 77);
  bool size_whole = false;
  for (int row = 0; row < notice.Rows(); ++row) {
    std::string text = RowText(notice, row);
    text.erase(0, text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    EXPECT_NE(text, "22.");
    size_whole = size_whole || text.find("77 x 22.") != std::string::npos;
  }
  EXPECT_TRUE(size_whole);
}

}  // namespace
}  // namespace hosts::terminal
