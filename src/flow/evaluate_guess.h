// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"
#include "rules/turn.h"

namespace flow {

// EvaluateGuess: a four-digit entryText is counted (behind the "   Gift : " label), scored,
// listed in the history rows 7 to 24 with its sound ("0" and a low note, or the plus and minus
// counts and a rising sweep), with the timer held meanwhile. Any other entry is dropped
// silently. kWon when all four digits stand in place.
rules::TurnOutcome EvaluateGuess(console::Console& con, rules::GameState& game);

}  // namespace flow
