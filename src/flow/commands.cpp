// SPDX-License-Identifier: MIT
#include "flow/commands.h"

#include "flow/confirm_prompt.h"
#include "screens/board_layout.h"
#include "screens/red_banner.h"
#include "screens/status_bar.h"

namespace flow {

Step Pause(console::Console& con, rules::GameState& game) {
  con.TimerEvents(console::Switch::kHeld);
  screens::RedBanner(con, 36, " PAUSED....");
  game.pausedClock = con.ClockText();
  while (con.PollKey().empty()) {
  }
  screens::StatusBar(con);
  // The clock is set back to where the pause began, so the pause is lost from the time shown.
  con.SetClock(game.pausedClock);
  con.TimerEvents(console::Switch::kOn);
  return Step::kInputLoop;
}

Step Snitch(console::Console& con, rules::GameState& game) {
  ConfirmPrompt(con, game.revealAnswer);
  if (game.revealAnswer != 0) {
    con.MoveCursor(screens::board::kSecret.row, screens::board::kSecret.column);
    con.PlayMusic("mb t180 o2p2p8l8gggl2e-p24p8l8fffl2d");
    con.PutLine(game.secretText);
  }
  return Step::kInputLoop;
}

Step Reset(console::Console& con, rules::GameState& game) {
  ConfirmPrompt(con, game.resetAnswer);
  if (game.resetAnswer == 0) return Step::kInputLoop;
  con.TimerEvents(console::Switch::kOff);
  con.PlayMusic("O2L16BO3DCO2BBAAG#A2");
  return Step::kNewGame;
}

}  // namespace flow
