// SPDX-License-Identifier: MIT
#pragma once

#include "console/console.h"
#include "rules/game_state.h"

namespace rules {

// One draw of a secret digit, without the machine: x = r1 x t x 10^10 in double precision
// (r1 x t first, then the power of ten), s = the decimal text of x with its sign blank, and
// the character at position int(r2 x 10) + 1 of s. A digit character gives its value; the
// sign blank, the decimal point or a position beyond the end of s give 0.
// r1 and r2 are generator values 0 <= r < 1, tick_byte is 0 to 255. Returns 0 to 9.
int DrawDigit(float r1, int tick_byte, float r2);

// ChooseSecret: seeds the generator from the time of day, then draws digitCount digits that
// differ pairwise, each draw taking r1, a fresh tick byte and r2 in that order, a repeated
// digit drawn again. Writes secretDigits(1) to secretDigits(digitCount) and secretText, the
// digits' characters in the same order. Draws nothing on the screen.
void ChooseSecret(console::Console& con, GameState& game);

}  // namespace rules
