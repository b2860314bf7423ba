#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace screens {

// ShowIntro: the title screen before the first game. Sets result to 1 when the player
// continues (F1) and to 0 on quit (F2); leaving any other way leaves result as it was.
// (Stand-in until the graphic intro lands: it continues at once.)
void ShowIntro(console::Console& con, rules::GameState& game, float& result);

}  // namespace screens
