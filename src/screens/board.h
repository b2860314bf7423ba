// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace screens {

// The title written in the board's title bar.
inline constexpr const char* kTitleText = "Tarvolenquistramonde v(1.0)";

// The board's background number, yellow (14): a text background keeps only the low three
// bits of its number, so it shows as brown.
inline constexpr int kBoardBackground = console::color::kYellow;

// DrawBoard: the whole text-mode board of a new game: title bar, status bar, the player's name
// (asked with EnterLine while playerName is empty), the rolling digits behind " My number: "
// with their tones, the new secret, the start time and the labels. Leaves scroll rows 1-25,
// grey on the board's background and the board's cursor (kBoardCursor) at row 5, column 16.
void DrawBoard(console::Console& con, rules::GameState& game);

}  // namespace screens
