// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "hosts/terminal/cell_picture.h"

namespace hosts::terminal {

// The message a terminal of `cols` x `rows` too small for the 80 x 25 screen shows instead of
// it, in paragraphs: the size needed and the size it has; how much more it needs (one more
// row for the 80 x 24 most terminals open at) and how to get it; that Ctrl+C leaves.
std::vector<std::string> SizeNoticeParagraphs(int cols, int rows);
// The paragraphs in one line.
std::string SizeNoticeText(int cols, int rows);

// The text broken at blanks into lines of at most `width` characters, a size ("80 x 25")
// never broken (a word longer than the width gets a line of its own and is cut).
std::vector<std::string> WrapToWidth(const std::string& text, int width);

// The picture of a terminal of `rows` x `cols` (both at least 1) that shows the notice for its
// size, centred in the terminal's default colors, the cursor hidden: its paragraphs wrapped
// to the width, a blank line between two where the rows allow, the first lines where they do
// not.
CellPicture SizeNoticePicture(int rows, int cols);

// xterm's window operation that asks the terminal to show `rows` x `cols` cells (CSI 8 ; rows ;
// cols t). Terminals that do not take it ignore it.
std::string ResizeRequest(int rows, int cols);

}  // namespace hosts::terminal
