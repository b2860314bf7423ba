// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "console/console.h"

namespace rules {

// The game's line editor. Polls keys without pause, echoes accepted characters from
// (row, column) on, rubs out the last one with Backspace or the left arrow, and ends on Enter
// (the text trimmed of blanks, maxLength its length), Esc (the Esc character alone, maxLength
// 1) or F1-F4 (their two-byte key text, maxLength unchanged). row and column follow the cursor
// after each echo and erase. The caller keeps the field on its row (column >= 2 and
// column + maxLength <= 80).
void EnterLine(console::Console& con, std::string& text, float& row, float& column,
               float& maxLength);

}  // namespace rules
