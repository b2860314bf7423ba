// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"
#include "rules/turn.h"

namespace screens {

// The guess count behind the "   Gift : " label: tryCount and a line end, in the colors in
// force.
void ShowTryCount(console::Console& con, const rules::GameState& game);

// One history line for the guess just scored, with its sound, in the colors in force: the
// previous line is ended at (historyRow, historyCol), so rows 7 to 24 scroll up once the
// history is full; then tryCount and guessText in print zones and, from column 29, "0" with a
// low note when nothing matched, otherwise the plus part, the minus part or both with a rising
// sweep of 59 short tones. historyRow and historyCol keep where the line ended. The timer is
// held meanwhile (the clock could not move the cursor to row 4 while only the history
// scrolls) and switched on at the end; the scroll rows and the cursor are put back.
void AddHistoryLine(console::Console& con, rules::GameState& game, const rules::TurnScore& score);

}  // namespace screens
