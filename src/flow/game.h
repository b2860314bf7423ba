// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace flow {

// How the game starts.
struct StartOptions {
  // Show the title screen even when the once-per-boot marker says it was shown since the
  // machine started (the marker is read all the same, and set when the player goes on).
  bool intro_now = false;
};

// The whole game from start-up to one of its three ends: quitting at the intro, a confirmed
// Quit, or a confirmed quit after a win. The title screen comes first on the first start
// since the machine started, or always with `options.intro_now`.
void RunGame(console::Console& con, rules::GameState& game, StartOptions options = {});

}  // namespace flow
