// SPDX-License-Identifier: MIT
#include "hosts/terminal/final_screen.h"

#include <gtest/gtest.h>

#include <string>

#include "hosts/pc_display/blink_schedule.h"
#include "hosts/terminal/size_notice.h"

namespace console {
namespace {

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
  for (std::size_t at = 0; (at = text.find("\x1b[0m\n", at)) != std::string::npos; at += 5) ++lines;
  EXPECT_EQ(lines, 25u);
  EXPECT_EQ(text.rfind("\x1b[0m\n"), text.size() - 5);
  EXPECT_PRED2(StartsWith, text, "\x1b[0;38;5;231;48;5;130mH\xE2\x96\xA0\x1b[0;38;5;248;48;5;16m");
  EXPECT_NE(text.find("\x1b[0;5;38;5;124;48;5;130mX"), std::string::npos);
  EXPECT_EQ(text.find('Z'), std::string::npos);
}

TEST(FinalScreen, SixteenAndEightColors) {
  TextScreen screen;
  screen.SetCell(1, 1, 'A', 0x1E);  // yellow on blue
  EXPECT_PRED2(StartsWith, FinalScreenText(screen, ColorDepth::kSixteen), "\x1b[0;93;44mA");
  EXPECT_PRED2(StartsWith, FinalScreenText(screen, ColorDepth::kEight), "\x1b[0;1;33;44mA");
  EXPECT_PRED2(StartsWith, FinalScreenText(screen, ColorDepth::kNone), "\x1b[0;7mA");
}

TEST(SizeNotice, TextAndWrapping) {
  EXPECT_EQ(SizeNoticeText(70, 20),
            "Tarvolenquistramonde needs a terminal of at least 80 x 25; this one is 70 x 20.");
  const auto lines = WrapToWidth(SizeNoticeText(40, 10), 40);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "Tarvolenquistramonde needs a terminal of");
  EXPECT_EQ(lines[1], "at least 80 x 25; this one is 40 x 10.");
  EXPECT_EQ(WrapToWidth("Tarvolenquistramonde x", 10)[0], "Tarvolenqu");
}

TEST(BlinkTiming, PhasesOf267Milliseconds) {
  using std::chrono::milliseconds;
  EXPECT_TRUE(BlinkOn(milliseconds(0)));
  EXPECT_TRUE(BlinkOn(milliseconds(266)));
  EXPECT_FALSE(BlinkOn(milliseconds(267)));
  EXPECT_TRUE(BlinkOn(milliseconds(534)));
  EXPECT_EQ(NextBlinkToggle(milliseconds(0)), milliseconds(267));
  EXPECT_EQ(NextBlinkToggle(milliseconds(267)), milliseconds(534));
}

}  // namespace
}  // namespace console
