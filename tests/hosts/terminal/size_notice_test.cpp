// SPDX-License-Identifier: MIT
#include "hosts/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

std::string RowText(const Picture& picture, int row) {
  std::string text;
  for (int c = 0; c < picture.Cols(); ++c) text += picture.At(row, c).Glyph();
  return text;
}

// A terminal too small for the screen shows the notice centred in its own colors, with the
// cursor hidden, whatever its size.
TEST(SizeNotice, TheNoticeStandsCentredInTheTerminal) {
  const Picture small = SizeNoticePicture(10, 40);
  const auto lines = WrapToWidth(SizeNoticeText(40, 10), 40);
  ASSERT_GE(lines.size(), 2U);
  const int top = (10 - static_cast<int>(lines.size())) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string row = RowText(small, top + static_cast<int>(i));
    const std::size_t left = (40 - lines[i].size()) / 2;
    EXPECT_EQ(row.substr(left, lines[i].size()), lines[i]);
    EXPECT_EQ(row.find_first_not_of(' '), left);
  }
  EXPECT_FALSE(small.cursor.visible);
  EXPECT_EQ(small.At(top, 0).pen, Pen{});
  // One column, one row: what fits, nothing beyond the terminal.
  const Picture tiny = SizeNoticePicture(1, 1);
  EXPECT_EQ(tiny.Rows(), 1);
  EXPECT_EQ(tiny.Cols(), 1);
}

}  // namespace
}  // namespace console
