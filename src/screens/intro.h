// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string_view>

#include "console/console.h"
#include "rules/game_state.h"

namespace screens {

// The three tunes of the intro's wait loop, in the order they are played (background music).
inline constexpr std::array<std::string_view, 3> kIntroTunes = {
    "MB O3A6O4E16L8EE16FEFGL8EEDL16DDL8CDE4P4",
    "MB O3A6B16O4L8CDL16EFEDCO3B16A8B16O4L16DCO3BBAG#O3AB4P6",
    "MB O2A6B16O3C8D8L16EFEDCO2BA8L16BO3DCO2BBAAG#A2",
};

// ShowIntro: the title screen before the first game, in the 640 x 350 graphics mode. Writes
// the key hints and the game's name on the top text row, frames the screen, sets the viewport
// inside the frame, draws the name magnified three times from its own pixels, then plays the
// three tunes in turn until the player chooses. Sets result to 1 on F1 (continue) and to 0 on
// F2 (quit); when the wait ends on Esc or Enter, which are acted on only after a whole pass of
// the three tunes, result stays as it was. F1 and F2 count only once the music plays; keys
// still waiting at the end are discarded. Leaves the graphics mode set and introChoice as
// the handlers left it; the music already queued plays on.
void ShowIntro(console::Console& con, rules::GameState& game, float& result);

}  // namespace screens
