// SPDX-License-Identifier: MIT
#include "flow/evaluate_guess.h"

#include "screens/history.h"

namespace flow {

// Returns kInputLoop before anything is counted when IsGuess rejects the entry; otherwise counts
// it, shows the count, lists the score and turns it into the outcome.
rules::TurnOutcome EvaluateGuess(console::Console& con, rules::GameState& game) {
  if (!rules::IsGuess(game)) return rules::TurnOutcome::kInputLoop;
  const rules::TurnScore score = rules::CountGuess(game);
  screens::ShowTryCount(con, game);
  screens::AddHistoryLine(con, game, score);
  return rules::OutcomeOf(score);
}

}  // namespace flow
