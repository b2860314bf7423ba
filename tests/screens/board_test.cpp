// SPDX-License-Identifier: MIT
#include "screens/board.h"

#include <gtest/gtest.h>

#include "console/text_screen.h"
#include "hosts/headless/headless_session.h"
#include "screens/status_bar.h"

namespace screens {
namespace {

using console::ColorByte;

// A run of cells in one color. Each byte of the text fills one cell, starting at row and col,
// which count from 1.
struct Span {
  int row, col;
  std::string text;
  int fg, bg;
};

// The board as its layout table gives it, for the name "Ann".
const std::vector<Span> kBoard = {
    {1, 1, std::string(26, ' '), 15, 1},
    {1, 27, "Tarvolenquistramonde v(1.0)", 14, 1},
    {1, 54, std::string(27, ' '), 15, 1},
    {2, 1, std::string(80, ' '), 4, 14},
    {3, 4, " Your Name: ", 7, 14},
    {3, 16, "Ann", 15, 14},
    {3, 42, "  Start : ", 7, 14},
    {4, 4, " My number: ", 7, 14},
    {4, 16, "\xFE\xFE\xFE\xFE", 15, 14},
    {4, 20, " ", 15, 14},
    {4, 42, "Elapsed : ", 7, 14},
    {5, 3, " Your Input: ", 7, 14},
    {5, 42, "   Gift : ", 7, 14},
    {5, 52, "0", 15, 14},
    {6, 1, std::string(80, ' '), 4, 14},
    {24, 1, std::string(80, ' '), 4, 14},
    // the status bar
    {25, 1, "  ", 15, 1},
    {25, 3, "F1", 15, 1},
    {25, 5, " Help     ", 7, 1},
    {25, 15, " F2", 15, 1},
    {25, 18, " Pause Game      ", 7, 1},
    {25, 35, " F3 ", 15, 1},
    {25, 39, " Snitch the number    ", 7, 1},
    {25, 61, "F4", 15, 1},
    {25, 63, " Reset  ", 7, 1},
    {25, 71, " Esc", 15, 1},
    {25, 75, " Quit ", 7, 1},
};

// Compares character and color cell by cell, so a failure names the exact place. Cells that no
// span covers are not looked at, which is why the start time, different from run to run, is
// checked apart from kBoard. The cast to an unsigned byte matters for 0xFE, which is negative
// where char is signed.
void ExpectSpans(const hosts::headless::HeadlessSession& s, const std::vector<Span>& spans) {
  for (const Span& span : spans) {
    for (std::size_t i = 0; i < span.text.size(); ++i) {
      const int col = span.col + static_cast<int>(i);
      EXPECT_EQ(s.Screen().CharAt(span.row, col), static_cast<std::uint8_t>(span.text[i]))
          << "row " << span.row << " column " << col;
      EXPECT_EQ(s.Color(span.row, col), ColorByte(span.fg, span.bg))
          << "row " << span.row << " column " << col;
    }
  }
}

TEST(DrawBoard, EveryCellAsTheLayoutTableSays) {
  rules::GameState game;
  // With a name already set, DrawBoard does not ask for one, so the session can run to its end
  // without a key.
  game.playerName = "Ann";
  hosts::headless::HeadlessSession s(hosts::headless::At("10:15:30.00"),
                                     [&](console::Console& con) { DrawBoard(con, game); });
  s.RunUntilWaiting();
  ASSERT_TRUE(s.Ended());
  s.RethrowError();
  ExpectSpans(s, kBoard);
  // The start time, taken after the animation: hh:mm:ss in white on brown.
  const std::string start = s.Text(3, 52, 8);
  // Comparing as strings works because hh:mm:ss has a fixed width and so sorts in time order. The
  // two seconds of room are for the animation that runs first.
  EXPECT_GE(start, "10:15:30");
  EXPECT_LE(start, "10:15:32");
  // Column 59 is the last of the eight that the time takes from column 52.
  EXPECT_EQ(s.Color(3, 59), ColorByte(15, 14));
  // Scroll rows 1-25, color 7 on 14, the cursor visible (1 to 14) at row 5, column 16.
  EXPECT_EQ(s.Screen().ScrollTop(), 1);
  EXPECT_EQ(s.Screen().ScrollBottom(), 25);
  EXPECT_EQ(s.Screen().Foreground(), 7);
  EXPECT_EQ(s.Screen().Background(), 14);
  EXPECT_EQ(s.Screen().Cursor(), (console::CursorShape{true, 1, 14}));
  EXPECT_EQ(s.Screen().RawRow(), 5);
  EXPECT_EQ(s.Screen().RawCol(), 16);
}

// What EnterLine returns is kept even when it is no name: Esc drops the typed "Zo" and leaves its
// own key text, and F2 does the same to "Q". Enter alone leaves the name empty, and DrawBoard
// still ends instead of asking again.
TEST(DrawBoard, AsksTheNameOnlyWhileItIsEmptyAndKeepsWhatEnterLineReturns) {
  struct Case {
    std::vector<console::KeyText> keys;
    std::string name;
  } cases[] = {{{"B", "e", "a", "\r"}, "Bea"},
               {{"\r"}, ""},
               {{"Z", "o", "\x1b"}, "\x1b"},
               {{"Q", console::FunctionKey(2)}, console::FunctionKey(2)}};
  for (const Case& c : cases) {
    rules::GameState game;
    hosts::headless::HeadlessSession s([&](console::Console& con) { DrawBoard(con, game); });
    for (const auto& key : c.keys) s.Press(key);
    s.RunUntilWaiting();
    ASSERT_TRUE(s.Ended()) << c.name;
    EXPECT_EQ(game.playerName, c.name);
  }
}

TEST(DrawBoard, TwentyCharacterNameEndsInColumnThirtyFive) {
  rules::GameState game;
  hosts::headless::HeadlessSession s([&](console::Console& con) { DrawBoard(con, game); });
  s.Type("ABCDEFGHIJKLMNOPQRSTUV\r");  // the 21st and 22nd are not taken
  s.RunUntilWaiting();
  EXPECT_EQ(game.playerName, "ABCDEFGHIJKLMNOPQRST");
  // Reads one cell more than the name is long: the 20 letters fill columns 16 to 35, and the blank
  // in 36 shows that the 21st was not echoed.
  EXPECT_EQ(s.Text(3, 16, 21), "ABCDEFGHIJKLMNOPQRST ");
}

TEST(StatusBar, RedrawnOverAnyRowGivesTheSameRowWithoutScrolling) {
  hosts::headless::HeadlessSession s([&](console::Console& con) {
    con.SetScrollRows(1, 25);
    // White on 4 differs from the bar's background 1, so a cell that StatusBar failed to redraw
    // would show up by its color as well as by its 'x'.
    con.SetColor(15, 4);
    con.MoveCursor(25, 1);
    con.PutText(std::string(80, 'x'));
    con.MoveCursor(1, 1);
    con.PutText("top");
    StatusBar(con);
  });
  s.RunUntilWaiting();
  s.RethrowError();
  // The last 11 spans of kBoard are the status bar and together cover all 80 columns; a span added
  // to or taken from the bar there changes this number.
  ExpectSpans(s, std::vector<Span>(kBoard.end() - 11, kBoard.end()));
  EXPECT_EQ(s.Text(1, 1, 3), "top");
  // The bar has written column 80 of the last row, and the move to the next line is still
  // outstanding. Carrying it out would scroll the screen and push "top" off row 1.
  EXPECT_TRUE(s.Screen().Pending());
  EXPECT_EQ(s.Screen().RawRow(), 25);
}

}  // namespace
}  // namespace screens
