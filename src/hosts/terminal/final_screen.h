// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "console/text_screen.h"
#include "hosts/terminal/color_map.h"

namespace console {

// The 25 rows of the text screen as UTF-8 with SGR color codes at this color depth, for the
// terminal's own screen once the game has ended, so the last screen stays in view above the
// shell prompt as it did on the PC. Every row ends with an attribute reset and a line end;
// blinking cells carry the blink attribute.
std::string FinalScreenText(const TextScreen& screen, ColorDepth depth);

}  // namespace console
