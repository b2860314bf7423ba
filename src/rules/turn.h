// SPDX-License-Identifier: MIT
#pragma once

#include "rules/game_state.h"

namespace rules {

// Where a turn goes next.
enum class TurnOutcome { kInputLoop, kWon };

// The score of one guess: digits in place, and digits of the secret at another place.
struct TurnScore {
  float plusCount = 0;
  float minusCount = 0;
};

// Whether entryText is a guess: digitCount characters, each a digit 0 to 9. Anything else is
// dropped silently, counted nowhere.
bool IsGuess(const GameState& game);

// Counts a guess: tryCount goes up by one, guessText becomes entryText, and ScoreGuess scores
// it. Expects IsGuess.
TurnScore CountGuess(GameState& game);

// kWon when all four digits stand in place.
TurnOutcome OutcomeOf(const TurnScore& score);

}  // namespace rules
