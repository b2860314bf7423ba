#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace screens {

// The F1 and F2 key handlers of the intro and the win screen: ArmKeyEvent F1 with the handler
// that sets introChoice to 1 and switch that key event on, then the same for F2 with 2. The
// handlers return at once; while the events are on, F1 and F2 never reach the keyboard
// buffer. The caller sets introChoice to 0 first.
void ArmChoiceKeys(console::Console& con, rules::GameState& game);

// Switches the F1 and F2 key events off: the keys reach the keyboard buffer again.
void ChoiceKeysOff(console::Console& con);

}  // namespace screens
