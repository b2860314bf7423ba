// SPDX-License-Identifier: MIT
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

TEST(Cp437, ControlCodesAndHouseShowTheirGlyphs) {
  const std::u32string glyphs = U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  // The string begins with the glyph of code 1, hence the index one lower. Code 0 has no place in
  // it and is checked with the blanks.
  for (int code = 1; code <= 31; ++code) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(code)), glyphs[code - 1]) << code;
  }
  EXPECT_EQ(Cp437ToUnicode(127), U'⌂');
}

TEST(Cp437, SampleOfTheUpperHalf) {
  const struct {
    int code;
    char32_t glyph;
  } cases[] = {{128, U'Ç'}, {130, U'é'}, {158, U'₧'}, {176, U'░'}, {179, U'│'},
               {201, U'╔'}, {219, U'█'}, {224, U'α'}, {225, U'ß'}, {227, U'π'},
               {236, U'∞'}, {251, U'√'}, {253, U'²'}, {254, U'■'}};
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437ToUnicode(static_cast<std::uint8_t>(c.code)), c.glyph) << c.code;
  }
}

TEST(Cp437, BlanksAtBothEnds) {
  EXPECT_EQ(Cp437ToUnicode(0), U' ');
  EXPECT_EQ(Cp437ToUnicode(32), U' ');
  EXPECT_EQ(Cp437ToUnicode(255), U'\u00A0');
}

TEST(Cp437, EveryShownGlyphMapsBackToItsCode) {
  // Starts at 1 because code 0 shows the same blank as 32: one character cannot map back to two
  // codes, and it maps to 32.
  for (int code = 1; code < 256; ++code) {
    const auto back = UnicodeToCp437(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
    ASSERT_TRUE(back.has_value()) << code;
    EXPECT_EQ(*back, code);
  }
}

TEST(Cp437, TypedCharactersOutsideTheSet) {
  EXPECT_EQ(UnicodeToCp437(U'A'), 65);
  EXPECT_EQ(UnicodeToCp437(U'\r'), 13);  // the lower half is the PC's own
  EXPECT_EQ(UnicodeToCp437(U'μ'), 230);  // Greek mu: the micro sign
  EXPECT_EQ(UnicodeToCp437(U'Ω'), 234);  // ohm sign
  EXPECT_EQ(UnicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(UnicodeToCp437(U'😀'), std::nullopt);
  // The low 16 bits of this value are 0x00A0, the no-break blank of code 255, so a lookup that cut
  // the character to 16 bits would wrongly find it.
  EXPECT_EQ(UnicodeToCp437(0x1000A0), std::nullopt);  // not mistaken for the no-break blank
}

TEST(Cp437, Utf8Encoding) {
  EXPECT_EQ(Cp437ToUtf8('A'), "A");
  // Accented letters take two bytes, the square three and the emoji four, so the checks cover each
  // length of UTF-8.
  EXPECT_EQ(Cp437ToUtf8(130), "\xC3\xA9");      // é
  EXPECT_EQ(Cp437ToUtf8(254), "\xE2\x96\xA0");  // ■
  std::string s;
  // Appended directly, since this character has no code in the set to convert from.
  AppendUtf8(s, U'😀');
  EXPECT_EQ(s, "\xF0\x9F\x98\x80");
}

}  // namespace
}  // namespace console
