// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "console/console.h"

namespace screens {

// The game's line editor on the screen. Polls keys without pause, lets the line's rules
// (rules::EditLine) decide what each key does to the text, and shows it: accepted characters
// are echoed from (row, column) on, a rubbed-out one is blanked, and the entry ends on Enter
// (the text trimmed of blanks, maxLength its length), Esc (the Esc character alone, maxLength
// 1) or F1-F4 (their two-byte key text, maxLength unchanged). row and column follow the cursor
// after each echo and erase. The caller keeps the field on its row (column >= 2 and
// column + maxLength <= 80).
void EnterLine(console::Console& con, std::string& text, float& row, float& column,
               float& maxLength);

}  // namespace screens
