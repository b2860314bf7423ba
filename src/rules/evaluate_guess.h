// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace rules {

// Where a turn goes next.
enum class TurnOutcome { kInputLoop, kWon };

// EvaluateGuess: a four-digit entryText is counted (behind the "   Gift : " label), scored,
// listed in the history rows 7 to 24 with its sound ("0" and a low note, or the plus and minus
// counts and a rising sweep), with the timer held meanwhile. Any other entry is dropped
// silently. kWon when all four digits stand in place.
TurnOutcome EvaluateGuess(console::Console& con, GameState& game);

}  // namespace rules
