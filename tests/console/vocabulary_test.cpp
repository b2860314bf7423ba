// SPDX-License-Identifier: MIT
#include "console/vocabulary.h"

#include <gtest/gtest.h>

#include "console/console.h"
#include "hosts/headless/headless_session.h"

namespace console {
namespace {

// The shapes the game sets, as MoveCursor's visibility, start and stop lines: hidden (0, 1, 0),
// lines 0 to 13 for the line editor, lines 1 to 14 for the board and the clock tick.
TEST(CursorShapes, MoveCursorWithAShapeSetsItsLinesAndMoves) {
  const struct {
    const char* name;
    CursorShape shape;
    int visible, start, stop;
  } cases[] = {
      {"hidden", kHiddenCursor, 0, 1, 0},
      {"block", kBlockCursor, 1, 0, 13},
      {"board", kBoardCursor, 1, 1, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TextScreen by_shape, by_numbers;
    hosts::headless::HeadlessSession s([&](Console& con) {
      con.MoveCursor(3, 42, c.shape);
      by_shape = con.Text();
      con.SetScreenMode(kGraphicsMode);
      con.SetScreenMode(kTextMode);
      con.MoveCursor(1, 1, 0, 31, 31);
      con.MoveCursor(3, 42, c.visible, c.start, c.stop);
      by_numbers = con.Text();
    });
    s.RunUntilWaiting();
    ASSERT_TRUE(s.Ended());
    s.RethrowError();
    EXPECT_EQ(by_shape.Cursor(), (CursorShape{c.visible == 1, c.start, c.stop}));
    EXPECT_EQ(by_shape.CursorRow(), 3);
    EXPECT_EQ(by_shape.CursorCol(), 42);
    EXPECT_EQ(by_shape, by_numbers);
  }
}

}  // namespace
}  // namespace console
