// SPDX-License-Identifier: MIT
#pragma once

#include "console/graphics_screen.h"
#include "console/screen_damage.h"
#include "console/text_screen.h"

namespace console {

// Text on the graphics screen: shows on the graphics screen what a text operation (PutText,
// PutLine, ClearScreen...) did to the text screen, which keeps the cursor, the scroll rows and
// the characters as in text mode. `damage` is the operation's own, as the text screen recorded
// it. A cell that scrolling moved takes its pixels along; every cell the operation wrote or
// blanked gets its glyph in the cell's foreground (color byte bits 0-3), the rest of the cell
// 0; every other cell keeps its pixels, drawing included.
void ShowTextInGraphics(const TextScreen& text, const ScreenDamage& damage,
                        GraphicsScreen& graphics);

}  // namespace console
