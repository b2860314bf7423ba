// SPDX-License-Identifier: MIT
#include "rules/choose_secret.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "console/number_text.h"

namespace rules {

int DrawDigit(float r1, int tick_byte, float r2) {
  // The scaled value lies between 0 and 2.55 x 10^12, so its text is always plain digits.
  const double scaled = static_cast<double>(r1) * static_cast<double>(tick_byte);
  const double x = scaled * 1e10;
  const std::string s = console::NumberText(x);

  // Position 1 to 10 of the text; position 1 is the sign blank.
  const auto position = static_cast<std::size_t>(std::floor(static_cast<double>(r2) * 10.0)) + 1;
  if (position > s.size()) return 0;  // the empty text counts as 0
  const char c = s[position - 1];
  if (c < '0' || c > '9') return 0;  // the blank or the decimal point
  return c - '0';
}

void ChooseSecret(console::Console& con, GameState& game) {
  con.SeedRandom(con.ClockSeconds());

  const int count = static_cast<int>(game.digitCount);
  for (int k = 1; k <= count; ++k) {
    bool repeated = true;
    while (repeated) {
      const float r1 = con.NextRandom();
      const int tick = con.TickByte();  // read anew at every draw
      const float r2 = con.NextRandom();
      game.secretDigits[k] = static_cast<float>(DrawDigit(r1, tick, r2));

      repeated = false;
      for (int j = 1; j < k; ++j) {
        if (game.secretDigits[j] == game.secretDigits[k]) repeated = true;
      }
    }
  }

  game.secretText.clear();
  const int text_count = static_cast<int>(game.digitCount);
  for (int m = 1; m <= text_count; ++m) {
    // The number-to-text form of a digit is its sign blank and the digit itself.
    game.secretText += console::NumberText(game.secretDigits[m]).substr(1);
  }
}

}  // namespace rules
