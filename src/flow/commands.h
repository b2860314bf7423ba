// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "flow/help.h"
#include "flow/step.h"
#include "rules/game_state.h"

namespace flow {

// The board's function-key commands. Each goes back to InputLoop, except Reset after a yes,
// which goes to NewGame.
// Help (F1) is in flow/help.h.
Step Pause(console::Console& con, rules::GameState& game);   // F2
Step Snitch(console::Console& con, rules::GameState& game);  // F3
Step Reset(console::Console& con, rules::GameState& game);   // F4

}  // namespace flow
