#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace screens {

// ShowWin: greets the player and waits for F1 (result 1: another game) or F2 (result 0:
// quit); restores the status bar. (Stand-in until the win screen lands: it waits for F1 or
// F2 as ordinary keys.)
void ShowWin(console::Console& con, rules::GameState& game, float& result);

}  // namespace screens
