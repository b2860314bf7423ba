// SPDX-License-Identifier: MIT
#include "hosts/web/screen_text.h"

#include "console/cp437.h"

namespace hosts::web {

// Blanks are appended as they come, since only a later visible character shows whether they belong
// inside the row.
std::string ScreenText(const console::TextScreen& screen) {
  std::string text;
  for (int row = 1; row <= console::kRows; ++row) {
    if (row > 1) text += '\n';
    const std::size_t row_start = text.size();
    std::size_t line_end = row_start;  // past the last character that is no blank
    for (int col = 1; col <= console::kCols; ++col) {
      const std::uint8_t code = screen.CharAt(row, col);
      if (code == 0 || code == ' ' || code == 255) {
        text += ' ';
        continue;
      }
      text += console::Cp437ToUtf8(code);
      // Counted in bytes, as one code can become several in UTF-8.
      line_end = text.size();
    }
    // "A B" and 77 blanks keep 3 bytes; a blank row shrinks to row_start, leaving an empty line.
    text.resize(line_end);
  }
  return text;
}

}  // namespace hosts::web
