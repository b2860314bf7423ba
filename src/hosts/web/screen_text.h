// SPDX-License-Identifier: MIT
#pragma once

#include <string>

#include "console/text_screen.h"

namespace hosts::web {

// The text screen's characters as the page's text mirror shows them to assistive technology:
// its 25 rows as lines of UTF-8 (each character as the PC shows its glyph, code 0 and the
// no-break blank 255 as blanks), the blanks at each row's end left out, the rows joined by
// line ends. The colours, blinking and the cursor are left out.
std::string ScreenText(const console::TextScreen& screen);

}  // namespace hosts::web
