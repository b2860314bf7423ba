// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "flow/step.h"
#include "rules/game_state.h"

namespace flow {

// After the winning guess: the clock stops, the secret is revealed with ten falling sweeps,
// the win screen offers another game (NewGame) or the end, and the end is confirmed; a no
// shows the secret, the sweeps and the win screen again.
Step WinSequence(console::Console& con, rules::GameState& game);

}  // namespace flow
