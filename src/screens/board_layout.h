// SPDX-License-Identifier: MIT
#pragma once

namespace screens {

// A cell of the 80 x 25 text screen: row 1 to 25, column 1 to 80.
struct Cell {
  int row;
  int column;
};

// Where the board's parts stand. The board draws its labels there, and every part of the game
// that writes into the board writes at these places.
namespace board {
inline constexpr int kTitleRow = 1;  // the title bar, the whole row
inline constexpr Cell kTitle{1, 27};
inline constexpr Cell kNameLabel{3, 4};  // " Your Name: ", the name field right behind it
inline constexpr Cell kNameField{3, 16};
inline constexpr int kNameWidth = 20;
inline constexpr Cell kStartLabel{3, 42};    // "  Start : " and the time the board was drawn
inline constexpr Cell kNumberLabel{4, 4};    // " My number: ", the rolling digits behind it
inline constexpr Cell kSecret{4, 16};        // the four masking blocks, or the secret revealed
inline constexpr Cell kElapsedLabel{4, 42};  // "Elapsed : "
inline constexpr Cell kClock{4, 52};         // the running clock, hh:mm:ss
inline constexpr Cell kInputLabel{5, 3};     // " Your Input: "
inline constexpr Cell kEntryField{5, 16};    // the guess entry
inline constexpr int kEntryWidth = 4;
inline constexpr Cell kGiftLabel{5, 42};   // "   Gift : "
inline constexpr Cell kTryCount{5, 52};    // the guesses counted so far
inline constexpr Cell kGreeting{6, 26};    // the win screen's greeting
inline constexpr int kHistoryTop = 7;      // the history of guesses scrolls in rows 7 to 24;
inline constexpr int kHistoryBottom = 24;  // a new game's first line goes on row 8
inline constexpr int kStatusRow = 25;      // the status bar, and the red rows drawn over it
}  // namespace board

}  // namespace screens
