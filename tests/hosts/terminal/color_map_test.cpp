#include "hosts/terminal/color_map.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(ColorMap, BrownIsTheFixedColorNearestAA5500) {
  // #AF5F00: red level 175, green 95, blue 0 of the 6 x 6 x 6 cube.
  EXPECT_EQ(NearestFixedColor(0xAA5500), 16 + 36 * 3 + 6 * 1 + 0);
  EXPECT_EQ(FixedColorRgb(130), 0xAF5F00u);
  EXPECT_EQ(TerminalColorFor(6, ColorDepth::kCube), (TerminalColor{130, false}));
}

TEST(ColorMap, EveryPcColorHasItsNearestFixedColor) {
  // Cube levels 0, 95, 135, 175, 215, 255; greys 8 + 10k at 232 + k. #AA is nearest 175,
  // #55 nearest 95, and the greys #AAAAAA and #555555 are nearer the grey ramp (168, 88).
  const int expected[16] = {16,  19, 34, 37, 124, 127, 130, 248,
                            240, 63, 83, 87, 203, 207, 227, 231};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(TerminalColorFor(pc, ColorDepth::kCube), (TerminalColor{expected[pc], false}))
        << pc;
  }
}

TEST(ColorMap, SixteenColorsUseTheAnsiOrder) {
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(TerminalColorFor(pc, ColorDepth::kSixteen), (TerminalColor{expected[pc], false}))
        << pc;
  }
}

TEST(ColorMap, EightColorsTakeBoldOnlyForTheBrightHalf) {
  EXPECT_EQ(TerminalColorFor(6, ColorDepth::kEight), (TerminalColor{3, false}));
  EXPECT_EQ(TerminalColorFor(14, ColorDepth::kEight), (TerminalColor{3, true}));
  EXPECT_EQ(TerminalColorFor(9, ColorDepth::kEight), (TerminalColor{4, true}));
  EXPECT_EQ(TerminalColorFor(8, ColorDepth::kEight), (TerminalColor{7, false}));  // visible
  EXPECT_EQ(TerminalColorFor(15, ColorDepth::kEight), (TerminalColor{7, true}));
}

TEST(ColorMap, DepthFollowsTheTerminalsColorCount) {
  EXPECT_EQ(DepthFor(false, 256), ColorDepth::kNone);
  EXPECT_EQ(DepthFor(true, 0), ColorDepth::kNone);
  EXPECT_EQ(DepthFor(true, 8), ColorDepth::kEight);
  EXPECT_EQ(DepthFor(true, 16), ColorDepth::kSixteen);
  EXPECT_EQ(DepthFor(true, 88), ColorDepth::kSixteen);
  EXPECT_EQ(DepthFor(true, 256), ColorDepth::kCube);
  EXPECT_EQ(DepthFor(true, 1 << 24), ColorDepth::kCube);
}

TEST(ColorMap, ColorByteBitsAndHiddenGlyphs) {
  const struct {
    std::uint8_t color;
    bool blink_on;
    CellLook look;
  } cases[] = {
      {0x6F, true, {15, 6, false, false}},  // white on brown
      {0x07, true, {7, 0, false, false}},   // grey on black
      {0xE4, true, {4, 6, true, false}},    // blinking red on brown, showing
      {0xE4, false, {4, 6, true, true}},    // ... and in the off phase
      {0x66, true, {6, 6, false, true}},    // brown on brown shows nothing
      {0x6E, true, {14, 6, false, false}},  // yellow on brown is not brown on brown
      {0x00, true, {0, 0, false, true}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LookOf(c.color, c.blink_on), c.look) << int{c.color} << " " << c.blink_on;
  }
}

}  // namespace
}  // namespace console
