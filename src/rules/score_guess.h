// SPDX-License-Identifier: MIT
#pragma once

#include "rules/game_state.h"

namespace rules {

// ScoreGuess: compares guessText (digitCount digit characters) with the secret. plusCount
// gets the positions whose guess digit equals secretDigits at that position (a numeric test);
// minusCount the other positions whose digit occurs anywhere in secretText (a text search).
// Each position is judged by itself, so a repeated guess digit counts once per position.
// Both values on entry are ignored; both leave as whole numbers 0 to digitCount.
void ScoreGuess(const GameState& game, float& plusCount, float& minusCount);

}  // namespace rules
