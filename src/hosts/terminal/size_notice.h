// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "hosts/terminal/terminal_picture.h"

namespace console {

// The message a terminal too small for the 80 x 25 screen shows instead of it.
std::string SizeNoticeText(int cols, int rows);

// The text broken at blanks into lines of at most `width` characters (a word longer than the
// width gets a line of its own and is cut).
std::vector<std::string> WrapToWidth(const std::string& text, int width);

// The picture of a terminal of `rows` x `cols` (both at least 1) that shows the notice for its
// size, centred in the terminal's default colors, the cursor hidden.
Picture SizeNoticePicture(int rows, int cols);

}  // namespace console
