#include "flow/clock_tick.h"

#include <cmath>

namespace flow {

void ClockTick(console::Console& con, rules::GameState& game) {
  game.savedRow = static_cast<float>(con.CursorRow());
  game.savedCol = static_cast<float>(con.CursorCol());
  con.MoveCursor(4, 52, 0, 1, 0);
  con.SetColor(15, 14);
  con.PutLine(con.ClockText());
  con.MoveCursor(static_cast<int>(std::lround(game.savedRow)),
                 static_cast<int>(std::lround(game.savedCol)), 1, 1, 14);
  con.SetColor(15);
}

}  // namespace flow
