// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace flow {

// ClockTick: the once-a-second timer handler. Writes the time of day after "Elapsed : " (row
// 4, columns 52-59) in white on background 14 and puts the cursor back where it was, visible
// with scan lines 1 to 14.
void ClockTick(console::Console& con, rules::GameState& game);

}  // namespace flow
