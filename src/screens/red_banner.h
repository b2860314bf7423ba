// SPDX-License-Identifier: MIT
#pragma once

#include <string_view>

#include "console/console.h"

namespace screens {

// RedBanner: row 25 in white on red with `text` from `column` on, as the pause, the
// confirmation prompt and the win screen's key row show it over the status bar: SetColor
// white on red; MoveCursor to row 25, column 1 with the cursor hidden; PutText 80 blanks;
// SetColor white (foreground only); MoveCursor to row 25, `column`; PutText `text`. Leaves
// white on red and the cursor hidden after the text; the caller puts the status bar back.
void RedBanner(console::Console& con, int column, std::string_view text);

}  // namespace screens
