// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace screens {

// The start of the choice loops of the intro and the win screen: sets introChoice to 0, then
// ArmKeyEvent F1 with the handler that sets introChoice to 1 and switches that key event on,
// then the same for F2 with 2. The handlers return at once; while the events are on, F1 and
// F2 never reach the keyboard buffer.
void ArmChoiceKeys(console::Console& con, rules::GameState& game);

// The end of those loops: switches the F1 and F2 key events off (the keys reach the keyboard
// buffer again), discards the keys still waiting (PollKey until it is empty) and sets result
// from introChoice: 1 after F1, 0 after F2; with no choice made it stays as it was.
void EndChoice(console::Console& con, const rules::GameState& game, float& result);

}  // namespace screens
