// SPDX-License-Identifier: MIT
#include "rules/score_guess.h"

#include <cstddef>
#include <string>

#include "console/number_text.h"

namespace rules {

void ScoreGuess(const GameState& game, float& plusCount, float& minusCount) {
  plusCount = 0;
  minusCount = 0;

  const int count = static_cast<int>(game.digitCount);
  for (int i = 1; i <= count; ++i) {
    const float g = static_cast<float>(game.guessText[i - 1] - '0');
    if (game.secretDigits[i] == g) {
      plusCount = plusCount + 1;
    } else {
      // The digit's text without its sign blank, looked for anywhere in the secret's text.
      const std::string digit = console::NumberText(g).substr(1);
      if (game.secretText.find(digit) != std::string::npos) minusCount = minusCount + 1;
    }
  }
}

}  // namespace rules
