// SPDX-License-Identifier: MIT
#include "hosts/pc_display/pc_picture.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "console/font.h"
#include "support/random_text.h"

namespace console::window {
namespace {

constexpr Rgb kBlack{0x00, 0x00, 0x00};
constexpr Rgb kBlue{0x00, 0x00, 0xAA};
constexpr Rgb kRed{0xAA, 0x00, 0x00};
constexpr Rgb kBrown{0xAA, 0x55, 0x00};
constexpr Rgb kGrey{0xAA, 0xAA, 0xAA};
constexpr Rgb kLightGreen{0x55, 0xFF, 0x55};
constexpr Rgb kYellow{0xFF, 0xFF, 0x55};
constexpr Rgb kWhite{0xFF, 0xFF, 0xFF};

bool GlyphBit(std::uint8_t ch, int line, int dx) {
  return (Glyph(ch)[static_cast<std::size_t>(line)] & (0x80 >> dx)) != 0;
}

// Every pixel of the cell at row, col: glyph pixels in `fg`, the others in `bg`; the cursor's
// lines `cursor_from` to `cursor_to` wholly in `cursor`.
void ExpectCell(const PcPicture& picture, int row, int col, std::uint8_t ch, Rgb fg, Rgb bg,
                int cursor_from = 1, int cursor_to = 0, Rgb cursor = {}) {
  for (int line = 0; line < kCellHeight; ++line) {
    for (int dx = 0; dx < kCellWidth; ++dx) {
      const bool on_cursor = line >= cursor_from && line <= cursor_to;
      const Rgb expected = on_cursor ? cursor : GlyphBit(ch, line, dx) ? fg : bg;
      ASSERT_EQ(picture.At((col - 1) * kCellWidth + dx, (row - 1) * kCellHeight + line), expected)
          << "row " << row << " col " << col << " line " << line << " x " << dx;
    }
  }
}

TEST(RenderText, CellsInTheirColors) {
  struct Case {
    std::uint8_t color;
    Rgb fg, bg;
  };
  const Case cases[] = {
      {0x6F, kWhite, kBrown},     // the board: white on brown
      {0x1E, kYellow, kBlue},     // yellow on blue
      {0x07, kGrey, kBlack},      // the start colors
      {0x4A, kLightGreen, kRed},  // light green on red
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.SetCell(3, 5, 'A', c.color);
    screen.SetCell(25, 80, 254, c.color);  // the small block, in the last cell
    PcPicture picture;
    RenderText(screen, {}, picture);
    SCOPED_TRACE(testing::Message() << "color byte " << int(c.color));
    ExpectCell(picture, 3, 5, 'A', c.fg, c.bg);
    ExpectCell(picture, 25, 80, 254, c.fg, c.bg);
    ExpectCell(picture, 3, 4, ' ', kGrey, kBlack);  // the neighbours stay blank
    ExpectCell(picture, 3, 6, ' ', kGrey, kBlack);
  }
}

TEST(RenderText, BlinkingCellShowsOnlyItsBackgroundInTheHiddenPhase) {
  TextScreen screen;
  screen.SetCell(6, 26, 'W', 0xEF);  // blinking white on brown (background 14 shows as 6)
  screen.SetCell(6, 27, 'W', 0x6F);  // the same, not blinking
  PcPicture shown, hidden;
  RenderText(screen, {.cells_shown = true, .cursor_shown = true}, shown);
  RenderText(screen, {.cells_shown = false, .cursor_shown = true}, hidden);
  ExpectCell(shown, 6, 26, 'W', kWhite, kBrown);
  ExpectCell(hidden, 6, 26, ' ', kBrown, kBrown);
  ExpectCell(hidden, 6, 27, 'W', kWhite, kBrown);
}

TEST(RenderText, CursorFillsItsScanLinesInTheCellsForeground) {
  struct Case {
    CursorShape shape;
    bool phase_shown;
    int from, to;  // the lines drawn; from > to: none
  };
  const Case cases[] = {
      {{true, 1, 14}, true, 1, 13},    // the board's shape: line 14 lies below the cell
      {{true, 0, 13}, true, 0, 13},    // the line editor's: the whole cell
      {{true, 12, 13}, true, 12, 13},  // an underline
      {{true, 1, 14}, false, 1, 0},    // the hidden half of the blink
      {{false, 0, 13}, true, 1, 0},    // hidden
      {{true, 9, 3}, true, 1, 0},      // start after stop: no cursor
      {{true, 20, 31}, true, 1, 0},    // wholly below the cell
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.SetScrollRows(1, 25);
    screen.SetCell(5, 16, '7', 0x1E);
    screen.MoveTo(5, 16);
    screen.SetCursorShape(c.shape);
    PcPicture picture;
    RenderText(screen, {.cells_shown = true, .cursor_shown = c.phase_shown}, picture);
    SCOPED_TRACE(testing::Message() << "lines " << c.shape.start << "-" << c.shape.stop);
    ExpectCell(picture, 5, 16, '7', kYellow, kBlue, c.from, c.to, kYellow);
    ExpectCell(picture, 5, 17, ' ', kGrey, kBlack);
  }
}

TEST(RenderText, PendingCursorShowsInColumn80) {
  TextScreen screen;
  screen.SetCursorShape({true, 0, 13});
  screen.MoveTo(2, 80);
  screen.Put("x", Ending::kNone);  // column 80 written: the cursor is pending after it
  ASSERT_TRUE(screen.Pending());
  PcPicture picture;
  RenderText(screen, {}, picture);
  ExpectCell(picture, 2, 80, 'x', kGrey, kBlack, 0, 13, kGrey);
  ExpectCell(picture, 3, 1, ' ', kGrey, kBlack);
}

TEST(RenderText, WhatBlinks) {
  TextScreen screen;
  EXPECT_FALSE(CellsBlink(screen));
  EXPECT_FALSE(CursorBlinks(screen));  // hidden at the start
  screen.SetCursorShape({true, 1, 14});
  EXPECT_TRUE(CursorBlinks(screen));
  screen.SetCursorShape({true, 5, 2});
  EXPECT_FALSE(CursorBlinks(screen));
  screen.SetCell(1, 1, 'x', 0x8F);
  EXPECT_TRUE(CellsBlink(screen));
}

// The cells show for 267 ms and hide for the next 267 ms; the cursor toggles twice as often,
// in step with them.
TEST(BlinkSchedule, PhaseAtMoments) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  struct Case {
    Nanos t;
    BlinkPhase phase;
  };
  const Case cases[] = {
      {milliseconds(0), {true, true}},        {microseconds(133499), {true, true}},
      {microseconds(133500), {true, false}},  {milliseconds(266), {true, false}},
      {milliseconds(267), {false, true}},     {microseconds(400499), {false, true}},
      {microseconds(400500), {false, false}}, {milliseconds(534), {true, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BlinkPhaseAt(c.t), c.phase) << c.t.count() << " ns";
  }
}

// The picture changes by blinking alone at the cursor's toggles while it blinks, else at the
// cells' while some cell blinks, and never while nothing blinks.
TEST(BlinkSchedule, NextChangeOfTheScreensPicture) {
  using std::chrono::microseconds;
  using std::chrono::milliseconds;
  TextScreen still;
  EXPECT_EQ(NextBlinkChange(still, milliseconds(100)), std::nullopt);

  TextScreen blinking_cell;
  blinking_cell.SetCell(1, 1, 'x', 0x8F);
  EXPECT_EQ(NextBlinkChange(blinking_cell, milliseconds(0)), milliseconds(267));
  EXPECT_EQ(NextBlinkChange(blinking_cell, milliseconds(267)), milliseconds(534));

  TextScreen cursor;
  cursor.SetCursorShape({true, 12, 13});
  EXPECT_EQ(NextBlinkChange(cursor, milliseconds(0)), microseconds(133500));
  cursor.SetCell(1, 1, 'x', 0x8F);  // the cells toggle with every second toggle of the cursor
  EXPECT_EQ(NextBlinkChange(cursor, milliseconds(200)), milliseconds(267));
}

// Drawing only what the damage, the blink and the cursor change keeps the picture the same
// as drawing the whole screen anew, through random writing, cursor moves and shapes, and
// blink phases; what it reports drawn holds every pixel that changed.
TEST(UpdateText, KeepsThePictureAsDrawingItWhole) {
  using test_support::Between;
  auto picture = std::make_unique<PcPicture>();
  auto whole = std::make_unique<PcPicture>();
  auto before_picture = std::make_unique<PcPicture>();
  for (unsigned seed = 1; seed <= 12; ++seed) {
    std::mt19937 random(seed);
    TextScreen screen;
    BlinkPhase phase{};
    RenderText(screen, phase, *picture);
    screen.TakeDamage();
    for (int step = 0; step < 50; ++step) {
      const TextScreen before = screen;
      const BlinkPhase drawn = phase;
      *before_picture = *picture;
      const int operations = Between(random, 0, 3);
      for (int i = 0; i < operations; ++i) test_support::RandomOperation(random, screen);
      if (Between(random, 0, 2) == 0) {
        screen.SetCursorShape(
            {Between(random, 0, 3) != 0, Between(random, 0, 15), Between(random, 0, 15)});
      }
      phase = {Between(random, 0, 1) == 0, Between(random, 0, 1) == 0};
      const PixelDamage area =
          UpdateText(before, drawn, screen, screen.TakeDamage(), phase, *picture);
      RenderText(screen, phase, *whole);
      ASSERT_TRUE(*picture == *whole) << "seed " << seed << " step " << step;
      for (int y = 0; y < kPixelHeight; ++y) {
        for (int x = 0; x < kPixelWidth; ++x) {
          if (before_picture->At(x, y) == picture->At(x, y)) continue;
          ASSERT_TRUE(area.Area() && area.Area()->Contains(x, y))
              << "seed " << seed << " step " << step << " pixel " << x << "," << y;
        }
      }
    }
  }
}

TEST(RenderGraphics, OnlyTheAreaGiven) {
  GraphicsScreen screen;
  screen.DrawBox(0, 0, 639, 349, 4, std::nullopt, true);
  PcPicture picture;
  RenderGraphics(screen, PixelRect{10, 20, 11, 22}, picture);
  EXPECT_EQ(picture.At(10, 20), kRed);
  EXPECT_EQ(picture.At(11, 22), kRed);
  EXPECT_EQ(picture.At(12, 22), kBlack);
  EXPECT_EQ(picture.At(11, 23), kBlack);
}

TEST(RenderGraphics, PixelForPixelInThe16Colors) {
  GraphicsScreen screen;
  screen.SetViewport(1, 1, 638, 346, std::nullopt, 9);  // a light blue frame around it
  screen.DrawBox(0, 0, 3, 3, 6, std::nullopt, true);    // brown at screen 1,1 to 4,4
  PcPicture picture;
  RenderGraphics(screen, picture);
  EXPECT_EQ(picture.At(0, 0), (Rgb{0x55, 0x55, 0xFF}));
  EXPECT_EQ(picture.At(639, 347), (Rgb{0x55, 0x55, 0xFF}));
  EXPECT_EQ(picture.At(1, 1), kBrown);
  EXPECT_EQ(picture.At(4, 4), kBrown);
  EXPECT_EQ(picture.At(5, 5), kBlack);
  EXPECT_EQ(picture.At(639, 349), kBlack);
}

}  // namespace
}  // namespace console::window
