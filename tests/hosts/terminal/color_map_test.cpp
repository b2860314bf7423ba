// SPDX-License-Identifier: MIT
#include "hosts/terminal/color_map.h"

#include <gtest/gtest.h>

#include "console/vocabulary.h"
#include "hosts/terminal/text_view.h"

namespace hosts::terminal {
namespace {

// Checks the way from what is known of a terminal to the look of a cell. The terminal's color
// count, or a fuller set of facts, gives a ColorDepth; the depth then turns a PC color into an
// index with or without bold, or a pair of colors into a Pen. A color byte is split into its parts
// apart from any depth. The tests share no state.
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
  // Color 9, #5555FF, has cube levels 1, 1 and 5: 16 + 36 + 6 + 5 = 63. Color 7 lies 2 from grey
  // 168 but 5 from level 175 in each part, so it takes 232 + 16 = 248.
  for (int pc = 0; pc < 16; ++pc) {
    EXPECT_EQ(TerminalColorFor(pc, ColorDepth::kCube), (TerminalColor{expected[pc], false})) << pc;
  }
}

TEST(ColorMap, SixteenColorsUseTheAnsiOrder) {
  // The PC has blue in bit 0 and red in bit 2, ANSI the other way round, so 1 and 4 change places,
  // as do 3 and 6; bit 3, the bright half, stays: 9 becomes 12.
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
  // Color 8 breaks the pattern: exchanging its bits would give black with bold, but plain index 7
  // is expected.
  EXPECT_EQ(TerminalColorFor(8, ColorDepth::kEight), (TerminalColor{7, false}));  // visible
  EXPECT_EQ(TerminalColorFor(15, ColorDepth::kEight), (TerminalColor{7, true}));
}

TEST(ColorMap, DepthFollowsTheTerminalsColorCount) {
  EXPECT_EQ(DepthFor(false, 256), ColorDepth::kNone);
  EXPECT_EQ(DepthFor(true, 0), ColorDepth::kNone);
  EXPECT_EQ(DepthFor(true, 8), ColorDepth::kEight);
  EXPECT_EQ(DepthFor(true, 16), ColorDepth::kSixteen);
  // 88 colors are too few for the cube's indexes, which run up to 231, so the depth falls back to
  // sixteen.
  EXPECT_EQ(DepthFor(true, 88), ColorDepth::kSixteen);
  EXPECT_EQ(DepthFor(true, 256), ColorDepth::kCube);
  EXPECT_EQ(DepthFor(true, 1 << 24), ColorDepth::kCube);
}

TEST(ColorMap, ColorByteBitsAndHiddenGlyphs) {
  // The byte's low four bits are the foreground, bits 4 to 6 the background and bit 7 blinking:
  // 0xE4 gives 4, 6 and true. The last flag hides the glyph, in the off phase or when both colors
  // are equal.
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
}  // namespace hosts::terminal

namespace hosts::terminal {
namespace {

TEST(ColorChoice, TheColorsTheTerminalReallyHas) {
  const auto facts = [](int colors, const char* term) {
    ColorFacts f;
    f.terminfo_colors = colors;
    f.term = term;
    return f;
  };
  struct Case {
    ColorFacts facts;
    ColorDepth depth;
  };
  ColorFacts truecolor = facts(256, "xterm-256color");
  truecolor.colorterm = "truecolor";
  ColorFacts bit24 = facts(8, "xterm");
  bit24.colorterm = "24bit";
  ColorFacts rgb_flag = facts(1 << 24, "xterm-direct");
  rgb_flag.terminfo_rgb = true;
  ColorFacts plain_xterm = facts(8, "xterm");
  plain_xterm.xterm_version = true;  // Debian's xterm: TERM=xterm, XTERM_VERSION set
  ColorFacts old_vte = facts(8, "xterm");
  old_vte.vte_version = true;
  old_vte.vte = 3405;
  // Copied after vte_version is set, so the two differ in the vte number alone: 3405 gets the
  // cube, 6800 direct colors.
  ColorFacts new_vte = old_vte;
  new_vte.vte = 6800;
  ColorFacts konsole = facts(8, "xterm");
  konsole.konsole_version = true;
  // Starts from the truecolor facts, so the expected kNone shows that no_color outranks them.
  ColorFacts no_color = truecolor;
  no_color.no_color = true;
  const Case cases[] = {
      {truecolor, ColorDepth::kDirect},
      {bit24, ColorDepth::kDirect},
      {rgb_flag, ColorDepth::kDirect},
      {new_vte, ColorDepth::kDirect},
      {konsole, ColorDepth::kDirect},
      {facts(256, "xterm-256color"), ColorDepth::kCube},
      {facts(256, "tmux-256color"), ColorDepth::kCube},
      {plain_xterm, ColorDepth::kCube},
      {old_vte, ColorDepth::kCube},
      {facts(8, "mlterm"), ColorDepth::kCube},
      {facts(0, "rxvt-unicode-256color"), ColorDepth::kCube},
      {facts(8, "xterm"), ColorDepth::kEight},
      {facts(16, "xterm-16color"), ColorDepth::kSixteen},
      {facts(8, "linux"), ColorDepth::kEight},
      {facts(0, "vt100"), ColorDepth::kNone},
      {no_color, ColorDepth::kNone},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseColorDepth(c.facts), c.depth) << c.facts.term << " " << c.facts.colorterm;
  }
}

TEST(ColorChoice, DirectColorsAreThePcsOwn) {
  // A direct color carries its 24-bit value in the index, added to kRgbColor; brown is #AA5500
  // itself here, not the cube's #AF5F00.
  EXPECT_EQ(TerminalColorFor(console::color::kBrown, ColorDepth::kDirect).index,
            kRgbColor + 0xAA5500);
  EXPECT_EQ(TerminalColorFor(console::color::kBlue, ColorDepth::kDirect).index,
            kRgbColor + 0x0000AA);
  EXPECT_EQ(TerminalColorFor(console::color::kYellow, ColorDepth::kDirect).index,
            kRgbColor + 0xFFFF55);
}

}  // namespace
}  // namespace hosts::terminal

namespace hosts::terminal {
namespace {

// Without colors the bars, the red banner of the pause and the prompt, and the board stay
// apart: reverse video for the bars, bold for the banner, plain for the board.
TEST(ColorChoice, WithoutColorsThePartsStayApart) {
  // Bar and banner share the white foreground, so only the background can decide between reverse
  // video and bold.
  const Pen bar = PenFor(console::color::kWhite, console::color::kBlue, ColorDepth::kNone);
  const Pen banner = PenFor(console::color::kWhite, console::color::kRed, ColorDepth::kNone);
  const Pen board = PenFor(console::color::kGrey, console::color::kBrown, ColorDepth::kNone);
  EXPECT_EQ(bar, (Pen{-1, -1, false, true}));
  EXPECT_EQ(banner, (Pen{-1, -1, true, false}));
  EXPECT_EQ(board, Pen{});
  EXPECT_NE(bar, banner);
  EXPECT_NE(banner, board);
}

}  // namespace
}  // namespace hosts::terminal
