// SPDX-License-Identifier: MIT
#include "flow/win_sequence.h"

#include "flow/confirm_prompt.h"
#include "screens/board_layout.h"
#include "screens/win.h"

namespace flow {

// Repeats the whole show until one of two answers ends it: a nonzero again returns kNewGame, a
// nonzero quit returns kEnd. Each round plays ten sweeps of 30 tones, from 6000 down to 200 in
// steps of 200.
Step WinSequence(console::Console& con, rules::GameState& game) {
  for (;;) {
    con.TimerEvents(console::Switch::kOff);
    con.MoveCursor(screens::board::kSecret.row, screens::board::kSecret.column,
                   console::kHiddenCursor);
    con.PutLine(game.secretText);
    for (int sweep = 0; sweep < 10; ++sweep) {
      for (int f = 6000; f >= 200; f -= 200) con.Tone(f, 0.1);
    }
    float again = 0;
    screens::ShowWin(con, game, again);
    if (again != 0) return Step::kNewGame;
    float quit = 0;
    ConfirmPrompt(con, quit);
    if (quit != 0) {
      con.MoveCursor(1, 1);
      return Step::kEnd;
    }
  }
}

}  // namespace flow
