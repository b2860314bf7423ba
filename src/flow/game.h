#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace flow {

// The whole game from start-up to one of its three ends: quitting at the intro, a confirmed
// Quit, or a confirmed quit after a win.
void RunGame(console::Console& con, rules::GameState& game);

}  // namespace flow
