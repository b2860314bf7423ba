// SPDX-License-Identifier: MIT
#include "kavro/view_position.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

// A 100-line text, 120 columns at its widest, in a window of 24 rows by 80 columns: the last
// page starts at line 76 and the view goes at most 40 columns right.
constexpr ViewExtent kLong{100, 120, 24, 80};
// A text shorter and narrower than the window.
constexpr ViewExtent kShort{10, 60, 24, 80};

TEST(KavroScroll, MovesStayInsideTheText) {
  const struct {
    ViewPosition from;
    ViewMove move;
    ViewExtent extent;
    ViewPosition to;
  } cases[] = {
      {{0, 0}, ViewMove::kLineDown, kLong, {1, 0}},
      {{0, 0}, ViewMove::kLineUp, kLong, {0, 0}},
      {{76, 0}, ViewMove::kLineDown, kLong, {76, 0}},
      {{0, 0}, ViewMove::kPageDown, kLong, {24, 0}},
      {{70, 0}, ViewMove::kPageDown, kLong, {76, 0}},
      {{30, 0}, ViewMove::kPageUp, kLong, {6, 0}},
      {{10, 0}, ViewMove::kPageUp, kLong, {0, 0}},
      {{50, 16}, ViewMove::kHome, kLong, {0, 16}},
      {{5, 0}, ViewMove::kEnd, kLong, {76, 0}},
      {{0, 0}, ViewMove::kRight, kLong, {0, 8}},
      {{0, 36}, ViewMove::kRight, kLong, {0, 40}},
      {{0, 4}, ViewMove::kLeft, kLong, {0, 0}},
      {{0, 0}, ViewMove::kLineDown, kShort, {0, 0}},
      {{0, 0}, ViewMove::kEnd, kShort, {0, 0}},
      {{0, 0}, ViewMove::kPageDown, kShort, {0, 0}},
      {{0, 0}, ViewMove::kRight, kShort, {0, 0}},
      {{0, 0}, ViewMove::kEnd, ViewExtent{0, 0, 24, 80}, {0, 0}},
  };
  for (const auto& c : cases) {
    const ViewPosition to = Scroll(c.from, c.move, c.extent);
    EXPECT_EQ(to.top, c.to.top) << c.from.top << " move " << static_cast<int>(c.move);
    EXPECT_EQ(to.left, c.to.left) << c.from.left << " move " << static_cast<int>(c.move);
  }
}

TEST(KavroScroll, ResizeKeepsTheLastPageFull) {
  // At the end of the text; the window grows to 50 rows and 100 columns.
  EXPECT_EQ(Clamp({76, 40}, ViewExtent{100, 120, 50, 100}), (ViewPosition{50, 20}));
  // A window higher than the text shows it from the top.
  EXPECT_EQ(Clamp({76, 40}, ViewExtent{100, 120, 200, 200}), (ViewPosition{0, 0}));
  // Shrinking moves nothing that still fits.
  EXPECT_EQ(Clamp({30, 8}, ViewExtent{100, 120, 10, 40}), (ViewPosition{30, 8}));
}

}  // namespace
}  // namespace kavro
