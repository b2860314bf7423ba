#pragma once

#include <functional>

#include "console/graphics_screen.h"
#include "console/text_screen.h"

namespace console {

// Text on the graphics screen: runs a text operation (PutText, PutLine, ClearScreen...) on the
// text screen, which keeps the cursor, the scroll rows and the characters as in text mode,
// and shows its effect on the graphics screen. Every cell the operation wrote or blanked gets
// its glyph in the cell's foreground (color byte bits 0-3), the rest of the cell 0; a cell
// that scrolling moved takes its pixels along; every other cell keeps its pixels, drawing
// included. Returns what the operation returned. When the operation throws, neither screen
// changes.
int WriteInGraphics(TextScreen& text, GraphicsScreen& graphics,
                    const std::function<int(TextScreen&)>& operation);

}  // namespace console
