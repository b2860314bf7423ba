// SPDX-License-Identifier: MIT
#include "console/graphics_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "console/font.h"
#include "support/random_text.h"

namespace console {
namespace {

using test_support::Between;

// The way text reached the graphics screen before the text screen reported its damage, kept
// as the reference: the operation runs on two copies whose cells carry their own row in the
// character byte and differ only in the color byte. A cell the operation wrote is the same in
// both; a cell it left alone still differs, and its character byte tells the row it came from
// (rows move only by scrolling, whole and within a column).
int MarkedCopiesReference(TextScreen& text, GraphicsScreen& graphics,
                          const test_support::Writing& operation) {
  TextScreen marked_low = text, marked_high = text;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const auto mark = static_cast<std::uint8_t>(row);
      marked_low.SetCell(row, col, mark, 0x00);
      marked_high.SetCell(row, col, mark, 0xFF);
    }
  }
  const int result = operation(marked_low);
  operation(marked_high);
  const TextScreen before = text;
  text = marked_low;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const std::uint8_t ch = marked_low.CharAt(row, col);
      const std::uint8_t color = marked_low.ColorAt(row, col);
      if (color == marked_high.ColorAt(row, col)) {
        graphics.DrawGlyph(row, col, Glyph(ch), color & 0x0F);
        continue;
      }
      const int from = ch;
      text.SetCell(row, col, before.CharAt(from, col), before.ColorAt(from, col));
      if (from != row) graphics.CopyCell(graphics, from, row, col);
    }
  }
  return result;
}

// Random writing, settings and drawing in mode 9, done the direct way and the reference way
// side by side: both screens agree after every step. The drawing (boxes in many colors)
// makes sure that a cell neither wrote nor moved keeps its pixels.
TEST(ShowTextInGraphics, DrawsAsTheMarkedCopiesDid) {
  auto direct = std::make_unique<GraphicsScreen>();
  auto reference = std::make_unique<GraphicsScreen>();
  for (unsigned seed = 1; seed <= 60; ++seed) {
    std::mt19937 random(seed);
    direct->Reset();
    reference->Reset();
    TextScreen text, reference_text;
    for (int step = 0; step < 80; ++step) {
      const int pick = Between(random, 0, 9);
      std::string what;
      if (pick < 5) {
        const test_support::Writing operation = test_support::RandomWriting(random);
        text.TakeDamage();
        const int beeps = operation(text);
        ShowTextInGraphics(text, text.TakeDamage(), *direct);
        ASSERT_EQ(beeps, MarkedCopiesReference(reference_text, *reference, operation));
        what = "writing";
      } else if (pick < 8) {
        std::mt19937 same = random;
        test_support::RandomSetting(random, text);
        test_support::RandomSetting(same, reference_text);
        what = "setting";
      } else {
        const int x = Between(random, 0, 639), y = Between(random, 0, 349);
        const int w = Between(random, 0, 200), h = Between(random, 0, 100);
        const int color = Between(random, 1, 15);
        const bool filled = Between(random, 0, 1) == 0;
        direct->DrawBox(x, y, x + w, y + h, color, {}, filled);
        reference->DrawBox(x, y, x + w, y + h, color, {}, filled);
        what = "drawing";
      }
      ASSERT_EQ(text, reference_text) << "seed " << seed << " step " << step << " " << what;
      ASSERT_TRUE(*direct == *reference) << "seed " << seed << " step " << step << " " << what;
    }
  }
}

}  // namespace
}  // namespace console
