// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

namespace rules {

// The game's module-level variables, alive for the whole run. Numbers are single-precision
// reals holding whole values, as the game keeps them; texts are byte strings of the PC
// character set.
struct GameState {
  std::array<float, 5> secretDigits{};  // indexes 1-4 hold the secret's digits; 0 is unused
  float digitCount = 4;
  float introChoice = 0;  // 0 none, 1 after F1, 2 after F2 (intro and win screen)
  float historyRow = 7;   // where the previous history line ended
  float historyCol = 1;
  float introResult = 0;    // the intro's answer: 1 continue, 0 quit
  float tryCount = 0;       // guesses scored in this game
  std::string entryText;    // what EnterLine returned in the input loop
  std::string commandText;  // the copy of it that the dispatch tests
  float quitAnswer = 0;
  float revealAnswer = 0;
  float resetAnswer = 0;
  std::string playerName;
  std::string secretText;
  std::string guessText;
  float savedRow = 0;  // cursor saved by Help and by the clock tick
  float savedCol = 0;
  std::string pausedClock;
};

}  // namespace rules
