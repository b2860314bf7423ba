// SPDX-License-Identifier: MIT
#include "console/graphics_screen.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/fatal_error.h"
#include "console/font.h"
#include "hosts/headless/headless_host.h"
#include "support/random_text.h"

namespace console {
namespace {

using Point = std::pair<int, int>;

// The screen is 224 000 bytes: kept off the stack.
class GraphicsScreenTest : public testing::Test {
 protected:
  GraphicsScreen& g() { return *screen_; }
  std::unique_ptr<GraphicsScreen> screen_ = std::make_unique<GraphicsScreen>();
};

TEST_F(GraphicsScreenTest, OutlineStyleRunsOnAcrossTheEdges) {
  g().DrawBox(0, 0, 3, 3, 2, std::nullopt, true);  // background the mask must leave alone
  g().DrawBox(0, 0, 3, 3, 14, 0x0AAA, false);
  // Top edge bits 0000, bottom 1010, left (upwards) 1010, right (upwards) 1010.
  const std::set<Point> set = {{0, 3}, {2, 3}, {0, 1}, {3, 3}, {3, 1}};
  for (int y = 0; y <= 4; ++y) {
    for (int x = 0; x <= 4; ++x) {
      const int expected = set.contains({x, y}) ? 14 : (x <= 3 && y <= 3 ? 2 : 0);
      EXPECT_EQ(g().At(x, y), expected) << x << "," << y;
    }
  }
}

TEST_F(GraphicsScreenTest, StyleStartsAfreshWithEveryCall) {
  // 0x8000 sets the 1st, 17th, 33rd... pixel visited. A 5 x 5 box visits 20: the first of
  // the top edge and the second of the right edge (from below).
  for (const int x0 : {0, 10}) g().DrawBox(x0, 0, x0 + 4, 4, 7, 0x8000, false);
  std::set<Point> lit;
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 16; ++x) {
      if (g().At(x, y) != 0) lit.insert({x, y});
    }
  }
  EXPECT_EQ(lit, (std::set<Point>{{0, 0}, {4, 3}, {10, 0}, {14, 3}}));
}

TEST_F(GraphicsScreenTest, FilledBoxIgnoresStyleAndBrightColorsDrawAsWhite) {
  g().DrawBox(2, 1, 0, 0, 44, 0x0001, true);  // corners in either order
  for (int y = 0; y <= 1; ++y) {
    for (int x = 0; x <= 2; ++x) EXPECT_EQ(g().At(x, y), 15) << x << "," << y;
  }
  EXPECT_EQ(g().At(3, 0), 0);
  g().DrawBox(5, 5, 6, 6, 44, std::nullopt, false);
  EXPECT_EQ(g().At(5, 5), 15);
}

TEST_F(GraphicsScreenTest, CoordinatesRoundToTheNearestPixel) {
  g().DrawBox(0.4, 0.6, 2.6, 1.4, 5, std::nullopt, true);  // x 0 to 3, y 1
  for (int x = 0; x <= 4; ++x) {
    EXPECT_EQ(g().At(x, 0), 0) << x;
    EXPECT_EQ(g().At(x, 1), x <= 3 ? 5 : 0) << x;
    EXPECT_EQ(g().At(x, 2), 0) << x;
  }
}

TEST_F(GraphicsScreenTest, ViewportBorderFrameAndRelativeOrigin) {
  g().SetViewport(1, 1, 638, 346, std::nullopt, 9);
  // The frame (0, 0)-(639, 347), nothing inside it, nothing below it.
  for (int x = 0; x < kPixelWidth; ++x) {
    ASSERT_EQ(g().At(x, 0), 9) << x;
    ASSERT_EQ(g().At(x, 347), 9) << x;
    ASSERT_EQ(g().At(x, 348), 0) << x;
  }
  for (int y = 0; y <= 347; ++y) {
    ASSERT_EQ(g().At(0, y), 9) << y;
    ASSERT_EQ(g().At(639, y), 9) << y;
  }
  EXPECT_EQ(g().At(1, 1), 0);
  EXPECT_EQ(g().Viewport(), (PixelRect{1, 1, 638, 346}));

  g().DrawBox(0, 0, 0, 0, 4, std::nullopt, true);
  EXPECT_EQ(g().At(1, 1), 4);
  EXPECT_EQ(g().PixelColor(0, 0), 4);
  EXPECT_EQ(g().PixelColor(637, 345), 0);  // the viewport's bottom right
  for (const Point& outside : {Point{-1, 0}, Point{0, -1}, Point{638, 0}, Point{0, 346}}) {
    EXPECT_EQ(g().PixelColor(outside.first, outside.second), -1)
        << outside.first << "," << outside.second;
  }
}

TEST_F(GraphicsScreenTest, DrawingIsClippedToTheViewport) {
  g().SetViewport(30, 20, 10, 10, 3, std::nullopt);  // corners in either order, filled
  g().DrawBox(-50, -50, 500, 500, 12, std::nullopt, true);
  g().DrawBox(-1, -1, 21, 11, 13, std::nullopt, false);  // outline just outside: all clipped
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inside = x >= 10 && x <= 30 && y >= 10 && y <= 20;
      ASSERT_EQ(g().At(x, y), inside ? 12 : 0) << x << "," << y;
    }
  }
}

// The outline as the rule reads, pixel by pixel: every pixel of the four edges takes the next
// bit of the mask, and only those on the screen inside the viewport change.
void DrawBoxByVisiting(GraphicsScreen& s, long long x1, long long y1, long long x2, long long y2,
                       int color, unsigned mask) {
  const PixelRect& v = s.Viewport();
  x1 += v.x1, x2 += v.x1, y1 += v.y1, y2 += v.y1;
  long long bit = 0;
  std::vector<Point> set;
  const auto visit = [&](long long x, long long y) {
    if (((mask >> (15 - bit % 16)) & 1u) && v.Contains(static_cast<int>(x), static_cast<int>(y)))
      set.emplace_back(static_cast<int>(x), static_cast<int>(y));
    ++bit;
  };
  for (long long x = x1; x <= x2; ++x) visit(x, y1);
  for (long long x = x1; x <= x2; ++x) visit(x, y2);
  for (long long y = y2; y >= y1; --y) visit(x1, y);
  for (long long y = y2; y >= y1; --y) visit(x2, y);
  for (const auto& [x, y] : set) s.DrawBox(x - v.x1, y - v.y1, x - v.x1, y - v.y1, color, {}, true);
}

TEST_F(GraphicsScreenTest, BoxesReachingFarOutsideAreDrawnClippedWithTheMaskRunningOn) {
  g().SetViewport(20, 10, 600, 300, std::nullopt, std::nullopt);
  const struct {
    long long x1, y1, x2, y2;
  } boxes[] = {
      {-40000, 12, 40000, 200},   {-70001, -33000, 33000, 41}, {5, -100000, 300, 99999},
      {-32769, 50, 32768, 32768}, {100, 100, 200000, 100001},  {-3, 7, 65536, 9},
  };
  for (const auto& b : boxes) {
    for (const unsigned mask : {0x8000u, 0x0AAAu, 0xF0F0u}) {
      SCOPED_TRACE(std::to_string(b.x1) + "," + std::to_string(b.y1) + " " + std::to_string(b.x2) +
                   "," + std::to_string(b.y2) + " mask " + std::to_string(mask));
      auto expected = std::make_unique<GraphicsScreen>(g());
      DrawBoxByVisiting(*expected, b.x1, b.y1, b.x2, b.y2, 14, mask);
      auto drawn = std::make_unique<GraphicsScreen>(g());
      drawn->DrawBox(static_cast<double>(b.x1), static_cast<double>(b.y1),
                     static_cast<double>(b.x2), static_cast<double>(b.y2), 14,
                     static_cast<int>(mask), false);
      EXPECT_TRUE(*drawn == *expected);
      EXPECT_FALSE(*drawn == g()) << "nothing drawn";
    }
  }
}

TEST_F(GraphicsScreenTest, CoordinatesOfAnySizeClipAndReadAsOutside) {
  g().SetViewport(10, 10, 600, 300, 3, std::nullopt);
  // Corners a multiple of 16 pixels further away put the mask in the same place: the far box
  // draws what the near one draws.
  for (const double far : {-1e12, -16.0 * (1LL << 50), -1.6e301}) {
    SCOPED_TRACE(far);
    auto near_box = std::make_unique<GraphicsScreen>(g());
    near_box->DrawBox(-16, 5, 700, 30, 12, 0x0AAA, false);
    auto far_box = std::make_unique<GraphicsScreen>(g());
    far_box->DrawBox(far, 5, 700, 30, 12, 0x0AAA, false);
    EXPECT_TRUE(*far_box == *near_box);
  }
  // A filled box as large as doubles go paints the viewport and nothing else.
  g().DrawBox(-DBL_MAX, -1e300, 1e300, DBL_MAX, 9, std::nullopt, true);
  for (const Point& p : {Point{10, 10}, Point{600, 300}, Point{300, 150}}) {
    EXPECT_EQ(g().At(p.first, p.second), 9);
  }
  EXPECT_EQ(g().At(9, 10), 0);
  EXPECT_EQ(g().At(601, 300), 0);
  // A point outside the viewport gives -1, however far.
  for (const double far :
       {-1.0, 591.0, 32768.0, -32769.0, 1e9, -1e18, DBL_MAX, -DBL_MAX, HUGE_VAL, -HUGE_VAL}) {
    EXPECT_EQ(g().PixelColor(far, 0), -1) << far;
    EXPECT_EQ(g().PixelColor(0, far), -1) << far;
  }
  EXPECT_EQ(g().PixelColor(590, 290), 9);
}

TEST_F(GraphicsScreenTest, BorderIsClippedToTheScreen) {
  g().SetViewport(0, 0, 639, 349, std::nullopt, 9);  // the border lies wholly off the screen
  EXPECT_EQ(*screen_, GraphicsScreen{});
  g().SetViewport(0, 100, 10, 349, std::nullopt, 9);  // only the right and top edges show
  EXPECT_EQ(g().At(11, 200), 9);
  EXPECT_EQ(g().At(5, 99), 9);
  EXPECT_EQ(g().At(0, 200), 0);
}

TEST_F(GraphicsScreenTest, RefusalsNameTheOperationAndChangeNothing) {
  struct Case {
    const char* operation;
    const char* value;
    std::function<void(GraphicsScreen&)> call;
  } cases[] = {
      {"SetViewport", "x 5", [](GraphicsScreen& s) { s.SetViewport(5, 0, 5, 10, {}, {}); }},
      {"SetViewport", "y 7", [](GraphicsScreen& s) { s.SetViewport(0, 7, 10, 7.2, {}, {}); }},
      {"SetViewport", "(640, 349)",
       [](GraphicsScreen& s) { s.SetViewport(0, 0, 640, 349, {}, 9); }},
      {"SetViewport", "(0, -1)", [](GraphicsScreen& s) { s.SetViewport(0, -1, 9, 9, 1, {}); }},
      {"DrawBox", "color -1", [](GraphicsScreen& s) { s.DrawBox(0, 0, 1, 1, -1, {}, true); }},
      {"DrawBox", "style 65536", [](GraphicsScreen& s) { s.DrawBox(0, 0, 1, 1, 1, 65536, false); }},
      {"DrawBox", "nan", [](GraphicsScreen& s) { s.DrawBox(0, 0, std::nan(""), 1, 1, {}, true); }},
      {"DrawBox", "inf", [](GraphicsScreen& s) { s.DrawBox(-HUGE_VAL, 0, 9, 1, 1, {}, false); }},
      {"PixelColor", "nan", [](GraphicsScreen& s) { s.PixelColor(0, std::nan("")); }},
  };
  for (const Case& c : cases) {
    GraphicsScreen& s = g();
    try {
      c.call(s);
      ADD_FAILURE() << c.operation << " " << c.value << " was not refused";
    } catch (const FatalError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.operation), std::string::npos) << message;
      EXPECT_NE(message.find(c.value), std::string::npos) << message;
    }
    EXPECT_EQ(s, GraphicsScreen{}) << c.operation << " " << c.value;
  }
}

// Whatever the drawing, the damage holds every pixel that changed: viewports with fills and
// borders (clipped to the screen), boxes filled and outlined (clipped to the viewport,
// corners far off the screen), glyphs and cells copied.
TEST_F(GraphicsScreenTest, TheDamageHoldsEveryChangedPixel) {
  using test_support::Between;
  auto before = std::make_unique<GraphicsScreen>();
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    g().Reset();
    for (int step = 0; step < 40; ++step) {
      g().TakeDamage();
      *before = g();
      std::string what;
      switch (Between(random, 0, 4)) {
        case 0: {
          const int x = Between(random, 0, 638), y = Between(random, 0, 348);
          g().SetViewport(
              x, y, Between(random, x + 1, 639), Between(random, y + 1, 349),
              Between(random, 0, 2) == 0 ? std::nullopt : std::optional(Between(random, 0, 15)),
              Between(random, 0, 2) == 0 ? std::nullopt : std::optional(Between(random, 0, 15)));
          what = "viewport";
          break;
        }
        case 1: {
          const int x = Between(random, -700, 700), y = Between(random, -400, 400);
          g().DrawBox(x, y, x + Between(random, -300, 300), y + Between(random, -200, 200),
                      Between(random, 0, 20), Between(random, 0, 0xFFFF),
                      Between(random, 0, 1) == 0);
          what = "box";
          break;
        }
        case 2:
          g().DrawGlyph(Between(random, 1, kRows), Between(random, 1, kCols),
                        Glyph(static_cast<std::uint8_t>(Between(random, 0, 255))),
                        Between(random, 0, 15));
          what = "glyph";
          break;
        case 3:
          g().CopyCell(g(), Between(random, 1, kRows), Between(random, 1, kRows),
                       Between(random, 1, kCols));
          what = "copy";
          break;
        default:
          if (Between(random, 0, 3) == 0) g().Reset();
          what = "reset";
          break;
      }
      const PixelDamage damage = g().TakeDamage();
      for (int y = 0; y < kPixelHeight; ++y) {
        for (int x = 0; x < kPixelWidth; ++x) {
          if (before->At(x, y) == g().At(x, y)) continue;
          ASSERT_TRUE(damage.Area() && damage.Area()->Contains(x, y))
              << "seed " << seed << " step " << step << " " << what << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST_F(GraphicsScreenTest, DamageOfCellsAndBoxes) {
  g().TakeDamage();
  EXPECT_TRUE(g().Damage().Nothing());
  g().DrawGlyph(2, 3, Glyph('A'), 4);
  EXPECT_EQ(g().TakeDamage().Area(), (PixelRect{16, 14, 23, 27}));
  g().SetViewport(100, 100, 199, 149, std::nullopt, std::nullopt);
  EXPECT_TRUE(g().TakeDamage().Nothing());  // a viewport alone changes no pixel
  g().DrawBox(-50, -50, 10, 10, 3, std::nullopt, true);
  EXPECT_EQ(g().TakeDamage().Area(), (PixelRect{100, 100, 110, 110}));
  g().DrawBox(200, 200, 300, 300, 3, std::nullopt, false);  // wholly outside the viewport
  EXPECT_TRUE(g().TakeDamage().Nothing());
  g().Reset();
  EXPECT_EQ(g().TakeDamage().Area(), PixelRect{});
}

// The console in graphics mode, driven directly (none of these operations waits).
class GraphicsConsoleTest : public testing::Test {
 protected:
  void SetUp() override { con().SetScreenMode(9); }
  Console& con() { return *console_; }
  const GraphicsScreen& g() { return console_->Graphics(); }
  // The pixels of text cell (row, col) agree with the glyph of `code` drawn in `color`.
  void ExpectCell(int row, int col, std::uint8_t code, int color) {
    for (int dy = 0; dy < kCellHeight; ++dy) {
      for (int dx = 0; dx < kCellWidth; ++dx) {
        const bool lit = (Glyph(code)[dy] >> (7 - dx)) & 1;
        ASSERT_EQ(g().At((col - 1) * 8 + dx, (row - 1) * 14 + dy), lit ? color : 0)
            << "row " << row << " col " << col << " pixel " << dx << "," << dy;
      }
    }
  }

  std::unique_ptr<hosts::headless::HeadlessHost> host_ =
      std::make_unique<hosts::headless::HeadlessHost>();
  std::unique_ptr<Console> console_ = std::make_unique<Console>(*host_);
};

TEST_F(GraphicsConsoleTest, YellowTextReadsBackAsItsGlyphs) {
  const std::string title = "TARVOLENQUISTRAMONDE";
  con().MoveCursor(1, 25);
  con().SetColor(14);
  con().PutLine(title);
  int lit = 0;
  for (int x = 192; x <= 351; ++x) {
    const auto code = static_cast<std::uint8_t>(title[(x - 192) / 8]);
    for (int y = 0; y <= 13; ++y) {
      const bool on = (Glyph(code)[y] >> (7 - (x - 192) % 8)) & 1;
      ASSERT_EQ(con().PixelColor(x, y), on ? 14 : 0) << x << "," << y;
      lit += on;
    }
  }
  EXPECT_GT(lit, 20 * 10);  // every letter has pixels of its own
  EXPECT_EQ(con().PixelColor(191, 5), 0);
  EXPECT_EQ(con().CursorRow(), 2);  // the text cursor works as on the text screen
  EXPECT_EQ(con().CursorCol(), 1);
}

TEST_F(GraphicsConsoleTest, TextOverDrawingClearsItsCellsOnly) {
  con().DrawBox(0, 0, 639, 27, 4, std::nullopt, true);  // rows 1 and 2 red
  con().SetColor(15);
  con().MoveCursor(2, 3);
  con().PutText("A ");
  ExpectCell(2, 3, 'A', 15);
  ExpectCell(2, 4, ' ', 15);  // a blank leaves the cell 0
  EXPECT_EQ(g().At(16 + 8 + 8, 20), 4);
  EXPECT_EQ(g().At(5, 5), 4);
}

TEST_F(GraphicsConsoleTest, ScrollingMovesTheCellsPixels) {
  con().SetColor(10);
  con().MoveCursor(24, 1);
  con().PutText("Z");
  con().DrawBox(9, 23 * 14, 9, 23 * 14, 6, std::nullopt, true);  // a pixel in row 24, col 2
  con().DrawBox(0, 24 * 14, 0, 24 * 14, 6, std::nullopt, true);  // and one in row 25
  con().PutLine();  // a line end on the bottom scroll row scrolls rows 1 to 24
  con().PutLine();
  ExpectCell(22, 1, 'Z', 10);
  EXPECT_EQ(g().At(9, 21 * 14), 6);
  ExpectCell(24, 1, ' ', 10);
  EXPECT_EQ(g().At(0, 24 * 14), 6);  // row 25 is no scroll row
  EXPECT_EQ(con().Text().CharAt(22, 1), 'Z');
}

TEST_F(GraphicsConsoleTest, ModeChangeClearsThePixelsAndTheViewport) {
  con().SetViewport(10, 10, 20, 20, 5, 9);
  con().SetScreenMode(0);
  EXPECT_THROW(con().PixelColor(0, 0), FatalError);
  EXPECT_THROW(con().DrawBox(0, 0, 1, 1), FatalError);
  con().SetScreenMode(9);
  EXPECT_EQ(g(), GraphicsScreen{});
  EXPECT_EQ(con().PixelColor(639, 349), 0);
  EXPECT_THROW(con().SetColor(16), FatalError);  // foregrounds 0-15 only in mode 9
}

TEST_F(GraphicsConsoleTest, DrawBoxWithoutColorUsesTheForeground) {
  con().SetColor(11);
  con().DrawBox(0, 0, 1, 1, std::nullopt, std::nullopt, true);
  EXPECT_EQ(con().PixelColor(1, 1), 11);
}

TEST(Font, PcCharacterSetGlyphs) {
  for (int code = 32; code < 127; ++code) EXPECT_TRUE(InFont(static_cast<std::uint8_t>(code)));
  EXPECT_EQ(Glyph(' '), GlyphRows{});
  EXPECT_EQ(Glyph(0), GlyphRows{});  // code 0 shows as a blank
  GlyphRows full;
  full.fill(0xFF);
  EXPECT_EQ(Glyph(219), full);  // the full block
  const GlyphRows hollow = {0, 0, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0, 0};
  for (int code = 0; code < 256; ++code) {
    const auto c = static_cast<std::uint8_t>(code);
    if (!InFont(c)) {
      EXPECT_EQ(Glyph(c), hollow) << code;
    }
  }
}

}  // namespace
}  // namespace console
