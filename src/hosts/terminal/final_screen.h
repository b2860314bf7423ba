// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "console/text_screen.h"
#include "hosts/terminal/color_map.h"

namespace console {

// The rows of the text screen from the top, at most `most_rows` of them (all 25 when it is 25
// or more), as UTF-8 with SGR color codes at this color depth, for the terminal's own screen
// once the game has ended, so the last screen stays in view above the shell prompt as it did
// on the PC. A terminal of 25 rows takes 24 of them beside the prompt's line: the title row
// stays in view and the status bar, whose keys do nothing any more, is left out. Every row
// ends with an attribute reset and a line end; blinking cells carry the blink attribute.
std::string FinalScreenText(const TextScreen& screen, ColorDepth depth, int most_rows = kRows);

// How many rows of a terminal `cols` wide the lines of `text` (each ended by a line end) take,
// a line longer than the width wrapping onto more rows.
int RowsTaken(const std::string& text, int cols);

// The screen shows nothing but the PC's black: every cell a blank (or a character in its own
// background color) on black, as after the title screen was left. Printing it would only
// push the shell's lines up.
bool ShowsNothing(const TextScreen& screen);

}  // namespace console
