// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "flow/step.h"
#include "rules/game_state.h"

namespace flow {

// Help (F1): saves the board to "scr.tmp", holds the clock, runs the viewer through the
// command interpreter ("kavro readme.hlp"), brings the board back cell for cell, puts the
// cursor back where it stood, switches the clock on again (a tick that fell due runs at once)
// and deletes "scr.tmp". Goes back to InputLoop. Where "scr.tmp" is kept is the host's
// affair: a real host keeps it in a folder of the running game's own, never in the current
// folder.
//
// The game goes on whatever the machine refuses: where "scr.tmp" cannot be written, read back
// or deleted, or the command interpreter cannot be started, the board comes back from a copy
// kept in memory instead.
Step Help(console::Console& con, rules::GameState& game);

}  // namespace flow
