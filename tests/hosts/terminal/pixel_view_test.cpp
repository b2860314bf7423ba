// SPDX-License-Identifier: MIT
#include "hosts/terminal/pixel_view.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "console/font.h"
#include "console/vocabulary.h"
#include "hosts/terminal/terminal_strings.h"
#include "hosts/terminal/text_view.h"
#include "hosts/terminal/virtual_terminal.h"

namespace console {
namespace {

// Fewer pixels than the PC's one way or the other reduce the picture.
TEST(PixelImage, AFitOfFewerPixelsThanThePcsReduces) {
  struct Case {
    PixelFit fit;
    bool reduces;
  } const cases[] = {
      {{0, 0, 640, 480}, false}, {{0, 0, 933, 700}, false}, {{32, 0, 416, 312}, true},
      {{0, 0, 639, 479}, true},  {{0, 0, 466, 350}, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Reduces(c.fit), c.reduces) << c.fit.width;
}

// Reduced, a line one PC pixel thin stays in view whichever way it runs, in its color, and
// the pixels of hidden text cells count as black.
TEST(PixelImage, AReducedPictureKeepsThinLinesAndDropsHiddenText) {
  GraphicsScreen screen;
  screen.DrawBox(0, 100, 639, 100, color::kLightBlue, std::nullopt, true);  // across
  screen.DrawBox(301, 0, 301, 349, color::kYellow, std::nullopt, true);     // down
  screen.DrawGlyph(1, 1, Glyph('F'), color::kWhite);
  const PixelFit fit{0, 0, 416, 312};
  std::vector<bool> hidden(kRows * kCols, false);
  hidden[0] = true;  // the F's cell
  const IndexedImage image = ReduceRegion(screen, fit, 0, 0, 416, 312, hidden);
  // Every column of the picture crosses the line, where it is not the yellow that crosses it.
  int across = 0;
  for (int x = 0; x < 416; ++x) {
    bool lit = false;
    for (int y = 0; y < 312; ++y) {
      lit = lit || image.At(x, y) == color::kLightBlue ||
            (image.At(x, y) == color::kYellow && y == 100 * 312 / 350);
    }
    across += lit ? 1 : 0;
  }
  EXPECT_EQ(across, 416);
  int down = 0;
  for (int y = 0; y < 312; ++y) {
    bool lit = false;
    for (int x = 0; x < 416; ++x) lit = lit || image.At(x, y) == color::kYellow;
    down += lit ? 1 : 0;
  }
  EXPECT_EQ(down, 312);
  for (int y = 0; y < 14 * 312 / 350; ++y) {
    for (int x = 0; x < 8 * 416 / 640; ++x) EXPECT_EQ(image.At(x, y), 0) << x << "," << y;
  }
  std::vector<bool> none(kRows * kCols, false);
  const IndexedImage shown = ReduceRegion(screen, fit, 0, 0, 8, 12, none);
  int white = 0;
  for (const auto p : shown.pixels) white += p == color::kWhite ? 1 : 0;
  EXPECT_GT(white, 10);
}

// What the pixel view sends, with the sixels taken out: what the terminal shows in cells.
test_support::VirtualTerminal CellsAfterDraw(const GraphicsScreen& screen, int cell_width,
                                             int cell_height) {
  const auto strings = test_support::StringsOf("xterm-256color", ColorDepth::kCube);
  std::FILE* file = std::tmpfile();
  TerminalWriter writer(fileno(file), *strings);
  const GlyphEncoder glyphs(true);
  PixelView view(GraphicsMode::kSixel, ColorDepth::kCube, glyphs);
  const TerminalGeometry geometry{25, 80, cell_width, cell_height};
  view.Draw(screen, PixelDamage::Everything(), true, geometry, Nanos{}, writer);
  writer.Flush();
  std::string bytes;
  std::rewind(file);
  char buffer[65536];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
    bytes.append(buffer, got);
  std::fclose(file);
  for (std::size_t at; (at = bytes.find("\x1bP")) != std::string::npos;) {
    bytes.erase(at, bytes.find("\x1b\\", at) + 2 - at);
  }
  test_support::VirtualTerminal terminal(25, 80);
  terminal.Receive(bytes);
  EXPECT_TRUE(terminal.Errors().empty()) << terminal.Errors().front();
  return terminal;
}

std::string RowText(const test_support::VirtualTerminal& terminal, int row) {
  std::string text;
  for (int c = 0; c < terminal.Cols(); ++c) text += terminal.At(row, c).Glyph();
  return text;
}

// In a terminal of few pixels (xterm's 6 x 13 font: 416 x 312 for the picture; mlterm's
// 10 x 19: 608 x 456), the title screen's top row is the terminal's own characters in the
// colors the game wrote them, each run whole; where the picture has all the PC's pixels, the
// text is pixels like the rest.
TEST(PixelView, TextOnAReducedPictureIsShownAsCharacters) {
  GraphicsScreen screen;
  const auto write = [&screen](int col, const std::string& text, int color) {
    for (std::size_t k = 0; k < text.size(); ++k) {
      screen.DrawGlyph(1, col + static_cast<int>(k), Glyph(static_cast<std::uint8_t>(text[k])),
                       color);
    }
  };
  write(5, " F1 = CONTINUE ", color::kWhite);
  write(65, " F2 = QUIT", color::kWhite);
  write(25, "TARVOLENQUISTRAMONDE", color::kYellow);
  screen.DrawBox(1, 0, 637, 14, color::kLightBlue, std::nullopt, false);  // the frame over it

  for (const auto& [width, height] : {std::pair{6, 13}, std::pair{10, 19}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    const auto small = CellsAfterDraw(screen, width, height);
    const std::string top = RowText(small, 0);
    for (const auto& [text, color] : {std::pair<std::string, int>{"F1 = CONTINUE", color::kWhite},
                                      {"TARVOLENQUISTRAMONDE", color::kYellow},
                                      {"F2 = QUIT", color::kWhite}}) {
      const std::size_t at = top.find(text);
      ASSERT_NE(at, std::string::npos) << text << " not in: " << top;
      EXPECT_EQ(small.At(0, static_cast<int>(at)).pen.fg,
                PenFor(color, color::kBlack, ColorDepth::kCube).fg);
    }
    // In their order, a blank at least between two.
    EXPECT_LT(top.find("F1 = CONTINUE") + 13, top.find("TARVOLENQUISTRAMONDE"));
    EXPECT_LT(top.find("TARVOLENQUISTRAMONDE") + 20, top.find("F2 = QUIT"));
  }

  const auto large = CellsAfterDraw(screen, 10, 20);
  EXPECT_EQ(RowText(large, 0).find_first_not_of(' '), std::string::npos);
}

}  // namespace
}  // namespace console
