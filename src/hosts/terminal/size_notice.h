#pragma once

#include <string>
#include <vector>

namespace console {

// The message a terminal too small for the 80 x 25 screen shows instead of it.
std::string SizeNoticeText(int cols, int rows);

// The text broken at blanks into lines of at most `width` characters (a word longer than the
// width gets a line of its own and is cut).
std::vector<std::string> WrapToWidth(const std::string& text, int width);

// Clears the terminal's screen and writes the notice for its size there, centred (the
// terminal session must be running). Shown at the next refresh.
void DrawSizeNotice(int rows, int cols);

}  // namespace console
