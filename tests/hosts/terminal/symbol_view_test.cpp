// SPDX-License-Identifier: MIT
#include "hosts/terminal/symbol_view.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "console/font.h"
#include "console/vocabulary.h"
#include "hosts/headless/headless_session.h"
#include "hosts/terminal/text_view.h"
#include "rules/game_state.h"
#include "screens/intro.h"
#include "support/random_text.h"

namespace hosts::terminal {
namespace {

using console::test_support::Between;

TEST(TextOnPixels, TheCharactersOfTextAreReadBackFromTheirGlyphs) {
  int read = 0;
  for (int code = 33; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    console::GraphicsScreen screen;
    screen.DrawGlyph(3, 7, console::Glyph(c), console::color::kYellow);
    const auto text = ReadCellText(screen, 3, 7);
    bool only_lines = true;  // a glyph of whole pixel rows alone (the underscore) reads as lines
    for (const std::uint8_t bits : console::Glyph(c))
      only_lines = only_lines && (bits == 0 || bits == 0xFF);
    const bool is_text = !only_lines && (code <= 126 || (code >= 128 && code <= 175) ||
                                         (code >= 224 && code <= 253));
    if (!is_text || !console::InFont(c)) {
      if (text) {
        EXPECT_TRUE(console::Glyph(text->code) == console::Glyph(c)) << code;
      }
      continue;
    }
    ASSERT_TRUE(text) << code;
    EXPECT_EQ(console::Glyph(text->code), console::Glyph(c))
        << code;  // the code, or one with the same glyph
    EXPECT_EQ(text->color, console::color::kYellow);
    ++read;
  }
  EXPECT_GT(read, 150);
  // A frame line drawn over the cell's top pixel row leaves the letter readable.
  console::GraphicsScreen framed;
  framed.DrawGlyph(1, 5, console::Glyph('F'), console::color::kWhite);
  framed.DrawBox(0, 0, 639, 0, console::color::kLightBlue, std::nullopt, false);
  EXPECT_EQ(ReadCellText(framed, 1, 5), (CellText{'F', console::color::kWhite}));
  // Blocks, blanks and drawings are no text.
  console::GraphicsScreen drawn;
  drawn.DrawGlyph(2, 2, console::Glyph(219), console::color::kWhite);
  drawn.DrawBox(80, 0, 90, 13, console::color::kRed, std::nullopt, true);
  drawn.DrawGlyph(2, 4, console::Glyph('A'), console::color::kWhite);
  drawn.DrawBox(24, 14, 25, 15, console::color::kRed, std::nullopt,
                true);  // a second color in the A
  EXPECT_FALSE(ReadCellText(drawn, 2, 2));
  EXPECT_FALSE(ReadCellText(drawn, 1, 11));
  EXPECT_FALSE(ReadCellText(drawn, 2, 4));
  EXPECT_FALSE(ReadCellText(drawn, 5, 5));
}

TEST(SymbolView, ThePictureFitsAt43ButGivesEveryTextCellACell) {
  struct Case {
    int rows, cols;
    double aspect;
    CellFit fit;
  };
  const Case cases[] = {
      {25, 80, 2.0, {0, 0, 25, 80}},      // 4:3 would be 67 columns: all 80 for the text
      {75, 200, 2.0, {0, 0, 75, 200}},    // 4:3 exactly
      {60, 240, 2.0, {0, 40, 60, 160}},   // wide: 4:3, centred
      {100, 120, 2.0, {27, 0, 45, 120}},  // tall
      {30, 100, 2.0, {0, 10, 30, 80}},
      {25, 80, 2.5, {0, 0, 25, 80}},  // too wide for 4:3 at 25 rows, but no fewer
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitCells(c.rows, c.cols, c.aspect), c.fit) << c.rows << " x " << c.cols;
  }
}

console::GraphicsScreen IntroPicture() {
  hosts::headless::HeadlessSession s([](console::Console& con) {
    rules::GameState game;
    float result = 0;
    screens::ShowIntro(con, game, result);
  });
  s.RunFor(std::chrono::seconds(2));
  return s.Host().LastPresentedGraphics();
}

std::string RowText(const CellPicture& picture, int row, int col, int length) {
  std::string text;
  for (int c = col; c < col + length; ++c) text += picture.At(row, c).Glyph();
  return text;
}

// The intro's top row is text at 80 x 25: the key hints and the small title stand as
// characters at their own columns, in their colors.
TEST(SymbolView, TheIntrosTopRowIsReadableAt80x25) {
  const GlyphEncoder glyphs(true);
  SymbolView view(ColorDepth::kCube, glyphs, SymbolSet::kBlocks);
  CellPicture picture(25, 80);
  view.Draw(IntroPicture(), console::PixelDamage::Everything(), true, 2.0, picture);
  EXPECT_EQ(RowText(picture, 0, 5, 13), "F1 = CONTINUE");
  EXPECT_EQ(RowText(picture, 0, 24, 20), "TARVOLENQUISTRAMONDE");
  EXPECT_EQ(RowText(picture, 0, 65, 9), "F2 = QUIT");
  EXPECT_EQ(picture.At(0, 5).pen,
            PenFor(console::color::kWhite, console::color::kBlack, ColorDepth::kCube));
  EXPECT_EQ(picture.At(0, 24).pen,
            PenFor(console::color::kYellow, console::color::kBlack, ColorDepth::kCube));
  // Below it, the magnified title is drawn in symbols in the title's colors.
  bool red = false, blue = false;
  for (int r = 15; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) {
      const Pen& pen = picture.At(r, c).pen;
      const Pen red_pen = PenFor(console::color::kRed, console::color::kBlack, ColorDepth::kCube);
      const Pen blue_pen = PenFor(console::color::kBlue, console::color::kBlack, ColorDepth::kCube);
      red = red || pen.fg == red_pen.fg || pen.bg == red_pen.fg;
      blue = blue || pen.fg == blue_pen.fg || pen.bg == blue_pen.fg;
    }
  }
  EXPECT_TRUE(red && blue);
  // At a larger size the text is still there, centred in the cells of its text cells.
  CellPicture large(75, 200);
  SymbolView large_view(ColorDepth::kCube, glyphs, SymbolSet::kBlocks);
  large_view.Draw(IntroPicture(), console::PixelDamage::Everything(), true, 2.0, large);
  std::string row;
  for (int c = 0; c < 200; ++c) row += large.At(1, c).Glyph();
  EXPECT_NE(row.find("F1 = CONTINUE"), std::string::npos) << row;
  EXPECT_NE(row.find("TARVOLENQUISTRAMONDE"), std::string::npos) << row;
}

// Drawing only under the damage gives the same picture as drawing everything anew, for
// random boxes and text, at several sizes.
TEST(SymbolView, TheDamageGivesWhatDrawingEverythingGives) {
  const GlyphEncoder glyphs(true);
  const std::pair<int, int> sizes[] = {{25, 80}, {37, 100}, {50, 200}};
  for (const auto& [rows, cols] : sizes) {
    for (unsigned seed = 1; seed <= 4; ++seed) {
      SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(cols) + " seed " +
                   std::to_string(seed));
      std::mt19937 random(seed);
      SymbolView view(ColorDepth::kCube, glyphs, SymbolSet::kSextants);
      CellPicture picture(rows, cols);
      console::GraphicsScreen screen;
      view.Draw(screen, screen.TakeDamage(), true, 2.0, picture);
      for (int frame = 0; frame < 25; ++frame) {
        const int steps = Between(random, 1, 4);
        for (int i = 0; i < steps; ++i) {
          if (Between(random, 0, 2) == 0) {
            screen.DrawGlyph(Between(random, 1, 25), Between(random, 1, 80),
                             console::Glyph(static_cast<std::uint8_t>(Between(random, 32, 126))),
                             Between(random, 0, 15));
          } else {
            const int x = Between(random, 0, 630), y = Between(random, 0, 340);
            screen.DrawBox(x, y, x + Between(random, 1, 40), y + Between(random, 1, 40),
                           Between(random, 0, 15), std::nullopt, Between(random, 0, 1) == 1);
          }
        }
        view.Draw(screen, screen.TakeDamage(), false, 2.0, picture);
        SymbolView whole_view(ColorDepth::kCube, glyphs, SymbolSet::kSextants);
        CellPicture whole(rows, cols);
        whole_view.Draw(screen, console::PixelDamage::Everything(), true, 2.0, whole);
        for (int r = 0; r < rows; ++r) {
          for (int c = 0; c < cols; ++c) {
            ASSERT_EQ(picture.At(r, c), whole.At(r, c))
                << "frame " << frame << " cell " << r << "," << c;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace hosts::terminal
