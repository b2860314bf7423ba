// SPDX-License-Identifier: MIT
#pragma once

#include "console/text_screen.h"

// The PC's words for what the console shows, as the game and the hosts spell them: the colors
// by name, the screen modes and the cursor shapes the game sets.
namespace console {

// The PC's sixteen colors by the numbers SetColor, DrawBox and the color byte take.
namespace color {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

inline constexpr int kCount = 16;  // the colors are 0 to kCount - 1
// Added to one of the dark colors 0-7, gives its bright counterpart 8-15 (brown: yellow).
inline constexpr int kBright = 8;
// Added to a foreground 0-15 in the text mode, gives the same color blinking (16-31).
inline constexpr int kBlinking = 16;

}  // namespace color

// The modes of SetScreenMode: the 80 x 25 color text mode, and the 640 x 350 graphics mode of
// 16 colors whose text cells are 8 x 14 pixels.
inline constexpr int kTextMode = 0;
inline constexpr int kGraphicsMode = 9;

// The cursor shapes the game sets with MoveCursor, as scan lines of the 14 in a cell (0 at the
// top). Hidden is how the game hides it: invisible, start line 1, stop line 0.
inline constexpr CursorShape kHiddenCursor{false, 1, 0};
// The block over the whole cell, lines 0 to 13: the line editor's when an entry starts.
inline constexpr CursorShape kBlockCursor{true, 0, 13};
// Lines 1 to 14, of which the cell shows 1 to 13: the cursor the board leaves and every clock
// tick puts back.
inline constexpr CursorShape kBoardCursor{true, 1, 14};

}  // namespace console
