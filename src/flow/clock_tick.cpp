// SPDX-License-Identifier: MIT
#include "flow/clock_tick.h"

#include <cmath>

#include "screens/board.h"
#include "screens/board_layout.h"

namespace flow {

// Redraws the clock on the board without disturbing whoever is writing: the cursor position is
// saved in the game state, the time printed with the cursor hidden, and the position restored,
// rounded back from its float fields.
void ClockTick(console::Console& con, rules::GameState& game) {
  game.savedRow = static_cast<float>(con.CursorRow());
  game.savedCol = static_cast<float>(con.CursorCol());
  con.MoveCursor(screens::board::kClock.row, screens::board::kClock.column, console::kHiddenCursor);
  con.SetColor(console::color::kWhite, screens::kBoardBackground);
  con.PutLine(con.ClockText());
  con.MoveCursor(static_cast<int>(std::lround(game.savedRow)),
                 static_cast<int>(std::lround(game.savedCol)), console::kBoardCursor);
  con.SetColor(console::color::kWhite);
}

}  // namespace flow
