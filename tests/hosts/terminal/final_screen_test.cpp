// SPDX-License-Identifier: MIT
#include "hosts/terminal/final_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/pc_display/blink_schedule.h"
#include "hosts/terminal/size_notice.h"

namespace console {
namespace {

// Pins the exact escape sequences FinalScreenText gives for a TextScreen at several color depths,
// then the wording and wrapping of the size notice and the blink phases. The notice and blink
// tests need no screen, only sizes and times.
bool StartsWith(const std::string& text, const std::string& head) {
  return text.rfind(head, 0) == 0;
}

TEST(FinalScreen, RowsInColorWithResetAndLineEnd) {
  TextScreen screen;
  screen.SetCell(1, 1, 'H', 0x6F);  // white on brown
  screen.SetCell(1, 2, 254, 0x6F);
  screen.SetCell(2, 1, 'X', 0xE4);  // blinking red on brown
  screen.SetCell(3, 1, 'Z', 0x66);  // brown on brown: a blank
  const std::string text = FinalScreenText(screen, ColorDepth::kCube);

  std::size_t lines = 0;
  // The reset and line end are five bytes, hence the step; one pair is expected for each of the 25
  // rows.
  for (std::size_t at = 0; (at = text.find("\x1b[0m\n", at)) != std::string::npos; at += 5) ++lines;
  EXPECT_EQ(lines, 25u);
  EXPECT_EQ(text.rfind("\x1b[0m\n"), text.size() - 5);
  // Both cells share 0x6F, so the colors are written once: 15 gives 231, 6 gives 130. The
  // untouched third cell switches to grey on black.
  EXPECT_PRED2(StartsWith, text, "\x1b[0;38;5;231;48;5;130mH\xE2\x96\xA0\x1b[0;38;5;248;48;5;16m");
  EXPECT_NE(text.find("\x1b[0;5;38;5;124;48;5;130mX"), std::string::npos);
  EXPECT_EQ(text.find('Z'), std::string::npos);
}

TEST(FinalScreen, SixteenAndEightColors) {
  TextScreen screen;
  screen.SetCell(1, 1, 'A', 0x1E);  // yellow on blue
  // In 0x1E, foreground 14 becomes 93 here but bold plus 33 with eight colors; background 1
  // becomes 44 in both.
  EXPECT_PRED2(StartsWith, FinalScreenText(screen, ColorDepth::kSixteen), "\x1b[0;93;44mA");
  EXPECT_PRED2(StartsWith, FinalScreenText(screen, ColorDepth::kEight), "\x1b[0;1;33;44mA");
  EXPECT_PRED2(StartsWith, FinalScreenText(screen, ColorDepth::kNone), "\x1b[0;7mA");
}

TEST(SizeNotice, TextAndWrapping) {
  EXPECT_EQ(SizeNoticeText(70, 20),
            "Tarvolenquistramonde needs a terminal of at least 80 x 25; this one is 70 x 20. It "
            "needs 10 more columns and 5 more rows: make the window larger or its font smaller. "
            "Ctrl+C leaves the game.");
  const auto lines = WrapToWidth(SizeNoticeText(40, 10), 40);
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Tarvolenquistramonde needs a terminal of");
  EXPECT_EQ(lines[1], "at least 80 x 25; this one is 40 x 10.");
  EXPECT_EQ(WrapToWidth("Tarvolenquistramonde x", 10)[0], "Tarvolenqu");
}

// The last screen printed after the end: a terminal of 25 rows keeps its title row in view
// with the prompt below it, so one row fewer is printed; a larger one takes all 25.
TEST(FinalScreen, AtMostTheRowsGivenFromTheTop) {
  TextScreen screen;
  for (int row = 1; row <= kRows; ++row)
    screen.SetCell(row, 1, static_cast<std::uint8_t>('A' + row - 1), 0x1E);
  struct Case {
    int most_rows, printed;
  } const cases[] = {{24, 24}, {25, 25}, {40, 25}, {1, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("at most " + std::to_string(c.most_rows));
    const std::string text = FinalScreenText(screen, ColorDepth::kSixteen, c.most_rows);
    int lines = 0;
    for (const char ch : text) lines += ch == '\n' ? 1 : 0;
    EXPECT_EQ(lines, c.printed);
    if (c.printed == 0) {
      EXPECT_EQ(text, "");
      continue;
    }
    EXPECT_PRED2(StartsWith, text, "\x1b[0;93;44mA");  // the title row first
    const std::string last = std::string("m") + static_cast<char>('A' + c.printed - 1);
    const std::string next = std::string("m") + static_cast<char>('A' + c.printed);
    EXPECT_NE(text.find(last), std::string::npos);
    EXPECT_EQ(text.find(next), std::string::npos);
  }
}

// A screen of nothing but black, as the title screen leaves it, is not worth printing; any
// character or any background color is.
TEST(FinalScreen, OnlyABlackScreenShowsNothing) {
  struct Case {
    const char* what;
    std::uint8_t ch, color;
    bool nothing;
  } const cases[] = {
      {"grey blanks on black", ' ', 0x07, true},
      {"a letter in its background's color", 'X', 0x00, true},
      {"the blank 255", 255, 0x07, true},
      {"a letter", 'X', 0x07, false},
      {"a blue blank", ' ', 0x17, false},
      {"a blinking letter", 'X', 0x87, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TextScreen screen;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) screen.SetCell(row, col, ' ', 0x07);
    }
    screen.SetCell(13, 40, c.ch, c.color);
    EXPECT_EQ(ShowsNothing(screen), c.nothing);
  }
}

TEST(BlinkTiming, PhasesOf267Milliseconds) {
  using std::chrono::milliseconds;
  EXPECT_TRUE(BlinkOn(milliseconds(0)));
  EXPECT_TRUE(BlinkOn(milliseconds(266)));
  EXPECT_FALSE(BlinkOn(milliseconds(267)));
  EXPECT_TRUE(BlinkOn(milliseconds(534)));
  EXPECT_EQ(NextBlinkToggle(milliseconds(0)), milliseconds(267));
  // A time on a boundary gives the next one, never itself.
  EXPECT_EQ(NextBlinkToggle(milliseconds(267)), milliseconds(534));
}

}  // namespace
}  // namespace console

namespace console {
namespace {

// The rows the lines printed after the end take in a terminal of a given width: a line of
// the width takes one row, one character more two, an empty line one.
TEST(FinalScreen, TheLinesAfterItTakeTheirRows) {
  struct Case {
    std::string text;
    int cols, rows;
  } const cases[] = {
      {"", 80, 0},
      {"tarvo: sound is off\n", 80, 1},
      {std::string(80, 'x') + "\n", 80, 1},
      {std::string(81, 'x') + "\n", 80, 2},
      {"\n\n", 80, 2},
      {"one\ntwo\n", 80, 2},
      {std::string(100, 'x') + "\n", 40, 3},
      {"\xc3\xa9t\xc3\xa9\n", 3, 1},  // three characters in UTF-8, five bytes
      {"no line end", 80, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(RowsTaken(c.text, c.cols), c.rows) << c.text;
}

}  // namespace
}  // namespace console
