// SPDX-License-Identifier: MIT
#include "hosts/web/help_viewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hosts::web {
namespace {

using Lines = std::vector<std::string>;

// The characters of a row of a text screen, from column `col` on, `count` of them.
std::string RowText(const console::TextScreen& screen, int row, int col = 1,
                    int count = console::kCols) {
  std::string text;
  // Columns count from 1. The characters stay single bytes of the PC's set, not UTF-8.
  for (int c = col; c < col + count; ++c) text += static_cast<char>(screen.CharAt(row, c));
  return text;
}

Lines Numbered(int count) {
  Lines lines;
  for (int i = 1; i <= count; ++i) lines.push_back("line " + std::to_string(i));
  return lines;
}

TEST(HelpLines, LineEndsTabsAndTheCharacterSet) {
  struct Case {
    std::string bytes;
    Lines expected;
  };
  // Tabs fill up to the next multiple of eight: after "1234567" one blank is enough, after the x
  // at offset 8 it takes seven. A valid character the PC lacks becomes one question mark, but
  // broken UTF-8 gives one for each byte, so the cut sequence of two bytes gives two.
  const Case cases[] = {
      {"", {}},
      {"one\ntwo\n", {"one", "two"}},
      {"one\r\ntwo", {"one", "two"}},  // CR LF, and a last line without a line end
      {"\n\n", {"", ""}},
      {"a\tb", {"a       b"}},
      {"1234567\tx\t", {"1234567 x       "}},
      {"\xC3\xA4 \xE2\x94\x80", {"\x84 \xC4"}},  // a umlaut, a box-drawing line
      {"\xE2\x82\xAC", {"?"}},                   // the euro sign: not in the PC's set
      {"\x80\xFF", {"??"}},                      // bytes that are no UTF-8
      {"\xE2\x94", {"??"}},                      // a sequence cut short
      {"bell\x07", {"bell?"}},                   // a control character
      {"lone\rCR", {"lone?CR"}},
  };
  for (const Case& c : cases) EXPECT_EQ(HelpLines(c.bytes), c.expected) << c.bytes;
}

TEST(ViewerFileOf, OnlyTheViewersCommandThroughTheInterpreter) {
  // The command is the third argument, after the interpreter and its switch; blanks around the
  // file name are dropped.
  EXPECT_EQ(ViewerFileOf({"/bin/sh", "-c", "kavro readme.hlp"}), "readme.hlp");
  EXPECT_EQ(ViewerFileOf({"C:\\COMMAND.COM", "/C", "kavro  readme.hlp "}), "readme.hlp");
  EXPECT_EQ(ViewerFileOf({"/bin/sh", "-c", "ls readme.hlp"}), std::nullopt);
  // The command must name exactly one file: none or two give no result.
  EXPECT_EQ(ViewerFileOf({"/bin/sh", "-c", "kavro"}), std::nullopt);
  EXPECT_EQ(ViewerFileOf({"/bin/sh", "-c", "kavro a b"}), std::nullopt);
  // Without an interpreter in front, even the right command is not taken.
  EXPECT_EQ(ViewerFileOf({"kavro", "readme.hlp"}), std::nullopt);
}

TEST(HelpViewer, ShowsTheTopPageAndTheStatusRow) {
  const HelpViewer viewer("readme.hlp", Numbered(30));
  const console::TextScreen screen = viewer.Screen();
  EXPECT_EQ(RowText(screen, 1, 1, 7), "line 1 ");
  EXPECT_EQ(RowText(screen, 24, 1, 8), "line 24 ");
  EXPECT_EQ(screen.ColorAt(1, 1), console::ColorByte(7, 0));
  // Rows 1 to 24 hold the text and row 25 the status, so 30 lines start as 1-24.
  const std::string status =
      " readme.hlp   1-24 of 30   Arrows PgUp PgDn Home End: move   q Esc: leave ";
  // The status is padded with blanks to the full width, and the loop below checks that its swapped
  // colors reach the last column too.
  EXPECT_EQ(RowText(screen, 25), status + std::string(console::kCols - status.size(), ' '));
  for (int col = 1; col <= console::kCols; ++col)
    EXPECT_EQ(screen.ColorAt(25, col), console::ColorByte(0, 7));
  EXPECT_FALSE(screen.Cursor().visible);
}

TEST(HelpViewer, MovesAsKavroDoesAndLeavesOnEscOrQ) {
  HelpViewer viewer("readme.hlp", Numbered(30));
  EXPECT_TRUE(viewer.Press(console::ScanKey(console::scan::kDown)));
  EXPECT_EQ(RowText(viewer.Screen(), 1, 1, 7), "line 2 ");
  EXPECT_TRUE(viewer.Press(
      console::ScanKey(console::scan::kPageDown)));  // the last page ends with the last line
  // The top stops at 30 - 24 = 6, so the page stays full instead of running past the text.
  EXPECT_EQ(viewer.Position().top, 6);
  EXPECT_EQ(RowText(viewer.Screen(), 24, 1, 7), "line 30");
  EXPECT_EQ(RowText(viewer.Screen(), 25, 1, 26), " readme.hlp   7-30 of 30  ");
  EXPECT_TRUE(viewer.Press(console::ScanKey(console::scan::kHome)));
  EXPECT_EQ(viewer.Position().top, 0);
  EXPECT_TRUE(viewer.Press(console::ScanKey(console::scan::kEnd)));
  EXPECT_EQ(viewer.Position().top, 6);
  // From 6 a whole page up would pass the start, so the top stops at 0.
  EXPECT_TRUE(viewer.Press(console::ScanKey(console::scan::kPageUp)));
  EXPECT_EQ(viewer.Position().top, 0);
  EXPECT_TRUE(viewer.Press(console::ScanKey(console::scan::kUp)));  // already at the top
  EXPECT_EQ(viewer.Position().top, 0);
  // Press returns whether the viewer stays open, so a key without a meaning still gives true.
  EXPECT_TRUE(viewer.Press("x"));  // a key that means nothing here
  EXPECT_FALSE(viewer.Press(console::CharKey(27)));
  EXPECT_FALSE(viewer.Press("q"));
  EXPECT_FALSE(viewer.Press("Q"));
}

TEST(HelpViewer, WideLinesScrollSideways) {
  // The line has 85 + 7 = 92 characters, so on 80 columns the view can move 92 - 80 = 12 to the
  // right at most.
  HelpViewer viewer("wide.txt", {std::string(85, 'a') + "bcdefgh"});
  EXPECT_EQ(RowText(viewer.Screen(), 1, 80, 1), "a");
  EXPECT_TRUE(viewer.Press(console::ScanKey(console::scan::kRight)));
  EXPECT_EQ(viewer.Position().left, 8);
  // With 8 columns scrolled away, screen column 78 shows text column 86, the first after the a's.
  EXPECT_EQ(RowText(viewer.Screen(), 1, 78, 3), "bcd");  // column 86 of the text
  EXPECT_TRUE(
      viewer.Press(console::ScanKey(console::scan::kRight)));  // the widest line's end is the limit
  // A second step of 8 would reach 16 and is held at 12.
  EXPECT_EQ(viewer.Position().left, 12);
  EXPECT_TRUE(viewer.Press(console::ScanKey(console::scan::kLeft)));
  // The step back counts from the held position: 12 - 8 = 4, not 8.
  EXPECT_EQ(viewer.Position().left, 4);
}

// With no lines there is no range to count, so the status says so in its place and the text rows
// stay blank.
TEST(HelpViewer, AnEmptyText) {
  const HelpViewer viewer("empty.txt", {});
  EXPECT_EQ(RowText(viewer.Screen(), 25, 1, 23), " empty.txt   (empty)   ");
  EXPECT_EQ(RowText(viewer.Screen(), 1), std::string(80, ' '));
}

}  // namespace
}  // namespace hosts::web
