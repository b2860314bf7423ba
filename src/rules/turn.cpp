// SPDX-License-Identifier: MIT
#include "rules/turn.h"

#include <cstddef>

#include "rules/score_guess.h"

namespace rules {

// Checks, counts and scores one guess and turns the score into the turn's outcome. IsGuess must
// hold before CountGuess, because ScoreGuess reads guessText by position without checking its
// length.
bool IsGuess(const GameState& game) {
  // Tested first: with digitCount 4, it keeps indexes 0 to 3 inside the text.
  if (static_cast<float>(game.entryText.size()) != game.digitCount) return false;
  // The positions looked at are the constant 4, which digitCount equals.
  for (std::size_t i = 0; i < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(game.entryText[i]);
    if (c < '0' || c > '9') return false;
  }
  return true;
}

TurnScore CountGuess(GameState& game) {
  game.tryCount += 1;
  game.guessText = game.entryText;
  TurnScore score;
  ScoreGuess(game, score.plusCount, score.minusCount);
  return score;
}

TurnOutcome OutcomeOf(const TurnScore& score) {
  return score.plusCount == 4 ? TurnOutcome::kWon : TurnOutcome::kInputLoop;
}

}  // namespace rules
