#include "hosts/terminal/half_block_grid.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <random>

#include "support/random_text.h"

namespace console {
namespace {

TEST(FitPicture, LargestFourToThreeAreaCentred) {
  const struct {
    int rows, cols;
    PictureFit fit;
  } cases[] = {
      {25, 80, {6, 0, 67, 50}},      // the height decides: 50 half rows, 66.7 columns
      {60, 200, {20, 0, 160, 120}},  // exactly 4 : 3
      {50, 100, {0, 12, 100, 75}},   // the width decides: 75 half rows, centred
      {25, 67, {0, 0, 67, 50}},      // 66.7 columns round up to fit exactly
      {26, 80, {5, 0, 69, 52}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitPicture(c.rows, c.cols), c.fit) << c.cols << " x " << c.rows;
  }
}

TEST(FitPicture, KeepsTheProportionsWithinOneCellEverywhere) {
  for (int rows = 25; rows <= 120; rows += 7) {
    for (int cols = 80; cols <= 400; cols += 13) {
      const PictureFit fit = FitPicture(rows, cols);
      SCOPED_TRACE(testing::Message() << cols << " x " << rows);
      EXPECT_LE(fit.left + fit.width, cols);
      EXPECT_LE(fit.top + fit.height, 2 * rows);
      // The picture touches the terminal's sides or its top and bottom.
      EXPECT_TRUE(fit.width == cols || fit.height == 2 * rows);
      // 4 : 3 up to the rounding of one column or half row.
      EXPECT_LE(std::abs(3 * fit.width - 4 * fit.height), 4);
      // Centred: the margins differ by at most one.
      EXPECT_LE(std::abs((cols - fit.width - fit.left) - fit.left), 1);
      EXPECT_LE(std::abs((2 * rows - fit.height - fit.top) - fit.top), 1);
    }
  }
}

// The screen is 224 000 bytes: kept off the stack.
class HalfBlockGridTest : public testing::Test {
 protected:
  GraphicsScreen& g() { return *screen_; }
  std::unique_ptr<GraphicsScreen> screen_ = std::make_unique<GraphicsScreen>();
};

TEST_F(HalfBlockGridTest, OnePixelFramesStayVisibleAt80By25) {
  // The intro's frames: the viewport border (0, 0)-(639, 347) and the two boxes in color 9.
  g().DrawBox(1, 0, 637, 14, 9, std::nullopt, false);
  g().DrawBox(1, 15, 637, 347, 9, std::nullopt, false);
  g().SetViewport(1, 1, 638, 346, std::nullopt, 9);
  const HalfBlockGrid grid = ScaleToHalfBlocks(g(), 25, 80);
  ASSERT_EQ(grid.rows, 25);
  ASSERT_EQ(grid.cols, 80);
  // The picture fills columns 6 to 72; each half row covers 7 pixel rows.
  for (int col = 6; col <= 72; ++col) {
    EXPECT_EQ(grid.At(0, col).upper, 9) << col;   // y 0 to 6: the top line
    EXPECT_EQ(grid.At(1, col).upper, 9) << col;   // y 14 to 20: the line below the top row
    EXPECT_EQ(grid.At(24, col).lower, 9) << col;  // y 343 to 349: the bottom line at 347
  }
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(grid.At(row, 6), (HalfBlock{9, 9})) << row;   // x 0 to 8: the left lines
    EXPECT_EQ(grid.At(row, 72), (HalfBlock{9, 9})) << row;  // x 630 to 639: the right lines
    EXPECT_EQ(grid.At(row, 5), (HalfBlock{0, 0})) << row;   // outside the picture
    EXPECT_EQ(grid.At(row, 73), (HalfBlock{0, 0})) << row;
  }
  EXPECT_EQ(grid.At(12, 40), (HalfBlock{0, 0}));  // inside the frame: nothing drawn
}

TEST_F(HalfBlockGridTest, AreaShowsItsMostFrequentColorOtherThanBlack) {
  // At 200 x 60 the picture is 160 x 120 from column 20: the area of column 20 + k covers
  // x 4k to 4k + 3; half row 12 (the upper half of cell row 6) covers y 35 and 36, half row 13
  // (its lower half) y 37 to 39.
  g().DrawBox(0, 0, 639, 349, 1, std::nullopt, true);     // blue everywhere
  g().DrawBox(400, 0, 639, 349, 0, std::nullopt, true);   // black from x 400 on
  g().DrawBox(80, 35, 83, 37, 12, std::nullopt, true);    // a whole area in light red
  g().DrawBox(404, 35, 404, 35, 14, std::nullopt, true);  // one yellow dot in the black
  g().DrawBox(408, 35, 408, 35, 2, std::nullopt, true);   // a green and a cyan dot:
  g().DrawBox(409, 35, 409, 35, 3, std::nullopt, true);   // the higher color on a tie
  const HalfBlockGrid grid = ScaleToHalfBlocks(g(), 60, 200);
  EXPECT_EQ(grid.At(6, 20 + 20), (HalfBlock{12, 1}));
  EXPECT_EQ(grid.At(6, 20 + 19), (HalfBlock{1, 1}));
  EXPECT_EQ(grid.At(6, 20 + 101), (HalfBlock{14, 0}));
  EXPECT_EQ(grid.At(6, 20 + 102), (HalfBlock{3, 0}));
  EXPECT_EQ(grid.At(6, 20 + 103), (HalfBlock{0, 0}));
  EXPECT_EQ(grid.At(6, 19), (HalfBlock{0, 0}));  // the margin left of the picture
}

TEST_F(HalfBlockGridTest, MajorityOfAMixedArea) {
  // At 80 x 25 column 6 + 10 covers x 95 to 104, half row 4 (cell row 2, upper) y 28 to 34.
  g().DrawBox(95, 28, 104, 34, 4, std::nullopt, true);   // 70 pixels of red...
  g().DrawBox(95, 28, 104, 30, 10, std::nullopt, true);  // ...30 of them light green
  const HalfBlockGrid grid = ScaleToHalfBlocks(g(), 25, 80);
  EXPECT_EQ(grid.At(2, 16), (HalfBlock{4, 0}));
  g().DrawBox(95, 31, 104, 31, 10, std::nullopt, true);  // 40 light green, 30 red
  EXPECT_EQ(ScaleToHalfBlocks(g(), 25, 80).At(2, 16), (HalfBlock{10, 0}));
}

TEST_F(HalfBlockGridTest, TerminalsFinerThanThePictureRepeatPixels) {
  // 1000 x 400: the picture is 1000 x 750, finer than 640 x 350; every area is one pixel.
  g().DrawBox(639, 349, 639, 349, 13, std::nullopt, true);
  const HalfBlockGrid grid = ScaleToHalfBlocks(g(), 400, 1000);
  const PictureFit fit = FitPicture(400, 1000);
  ASSERT_EQ(fit, (PictureFit{0, 25, 1000, 750}));
  // The picture starts at half row 25, the lower half of cell row 12; its last two half rows
  // both cover y 349: the lower half of row 386 and the upper half of row 387.
  EXPECT_EQ(grid.At(386, 999), (HalfBlock{0, 13}));
  EXPECT_EQ(grid.At(387, 999), (HalfBlock{13, 0}));
  EXPECT_EQ(grid.At(12, 999), (HalfBlock{0, 0}));
  EXPECT_EQ(grid.At(387, 997), (HalfBlock{0, 0}));
  EXPECT_EQ(grid.At(388, 999), (HalfBlock{0, 0}));  // below the picture
}

TEST(HalfBlockLook, GlyphAndColorsPerDepth) {
  const struct {
    HalfBlock cell;
    ColorDepth depth;
    HalfBlockLook look;
  } cases[] = {
      {{9, 0}, ColorDepth::kCube, {kUpperHalf, 9, 0}},
      {{0, 9}, ColorDepth::kCube, {kUpperHalf, 0, 9}},
      {{14, 14}, ColorDepth::kCube, {U' ', 7, 14}},  // a blank in its background
      {{7, 7}, ColorDepth::kSixteen, {U' ', 0, 7}},
      {{0, 0}, ColorDepth::kSixteen, {U' ', 7, 0}},
      // Eight colors: bright colors only as foregrounds.
      {{1, 9}, ColorDepth::kEight, {kLowerHalf, 9, 1}},
      {{9, 1}, ColorDepth::kEight, {kUpperHalf, 9, 1}},
      {{9, 12}, ColorDepth::kEight, {kUpperHalf, 9, 12}},
      {{15, 15}, ColorDepth::kEight, {kFullBlock, 15, 0}},
      {{4, 4}, ColorDepth::kEight, {U' ', 7, 4}},
      // No colors: what is not black shows as block.
      {{0, 0}, ColorDepth::kNone, {U' ', 7, 0}},
      {{3, 0}, ColorDepth::kNone, {kUpperHalf, 7, 0}},
      {{0, 3}, ColorDepth::kNone, {kLowerHalf, 7, 0}},
      {{3, 5}, ColorDepth::kNone, {kFullBlock, 7, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LookOfHalfBlock(c.cell, c.depth), c.look)
        << int{c.cell.upper} << "/" << int{c.cell.lower} << " depth " << static_cast<int>(c.depth);
  }
}

// Scaling again only where the pixels changed gives the grid that scaling the whole picture
// gives, at every terminal size, and the block returned holds every cell that changed.
TEST(RescaleArea, AgreesWithScalingTheWholePicture) {
  using test_support::Between;
  auto screen = std::make_unique<GraphicsScreen>();
  const struct { int rows, cols; } sizes[] = {{25, 80}, {24, 300}, {120, 90}, {61, 203}, {25, 81}};
  for (const auto& size : sizes) {
    std::mt19937 random(static_cast<unsigned>(size.rows * 1000 + size.cols));
    screen->Reset();
    HalfBlockGrid grid = ScaleToHalfBlocks(*screen, size.rows, size.cols);
    for (int step = 0; step < 60; ++step) {
      screen->TakeDamage();
      const int x = Between(random, 0, 639), y = Between(random, 0, 349);
      if (Between(random, 0, 1) == 0) {
        screen->DrawBox(x, y, x + Between(random, 0, 30), y + Between(random, 0, 30),
                        Between(random, 0, 15), std::nullopt, Between(random, 0, 1) == 0);
      } else {
        screen->DrawBox(x, y, x, y, Between(random, 0, 15), std::nullopt, true);  // one pixel
      }
      const PixelDamage damage = screen->TakeDamage();
      if (!damage.Area()) continue;
      const HalfBlockGrid before = grid;
      const CellBlock block = RescaleArea(*screen, *damage.Area(), grid);
      const HalfBlockGrid whole = ScaleToHalfBlocks(*screen, size.rows, size.cols);
      ASSERT_EQ(grid, whole) << size.cols << " x " << size.rows << " step " << step;
      for (int row = 0; row < size.rows; ++row) {
        for (int col = 0; col < size.cols; ++col) {
          const bool inside =
              row >= block.top && row <= block.bottom && col >= block.left && col <= block.right;
          ASSERT_TRUE(inside || before.At(row, col) == whole.At(row, col))
              << size.cols << " x " << size.rows << " step " << step << " cell " << row << ","
              << col;
        }
      }
    }
  }
}

}  // namespace
}  // namespace console
