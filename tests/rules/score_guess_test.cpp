// SPDX-License-Identifier: MIT
#include "rules/score_guess.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "rules/game_state.h"

namespace rules {
namespace {

// A game whose secret is the four digits of `secret` in both of its forms.
GameState WithSecret(const std::string& secret) {
  GameState game;
  for (int i = 1; i <= 4; ++i) game.secretDigits[i] = static_cast<float>(secret[i - 1] - '0');
  game.secretText = secret;
  return game;
}

struct ScoreCase {
  const char* secret;
  const char* guess;
  float plus;
  float minus;
};

TEST(ScoreGuess, ScoringTable) {
  const ScoreCase cases[] = {
      {"1234", "1234", 4, 0},  // all in place
      {"1234", "4321", 0, 4},  // all elsewhere
      {"1234", "1111", 1, 3},  // a repeated digit counts once per position
      {"1234", "5678", 0, 0},  // nothing matches
      {"1234", "2256", 1, 1},  // the second 2 is in place, the first elsewhere
      {"0579", "1023", 0, 1},  // 0 is found in the secret's text like any digit
  };
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(std::string("secret ") + c.secret + ", guess " + c.guess);
    GameState game = WithSecret(c.secret);
    game.guessText = c.guess;
    float plusCount = -7;  // values on entry are overwritten
    float minusCount = 99;
    ScoreGuess(game, plusCount, minusCount);
    EXPECT_EQ(plusCount, c.plus);
    EXPECT_EQ(minusCount, c.minus);
  }
}

TEST(ScoreGuess, CountsNeverExceedTheDigitCountForAnyGuess) {
  const GameState secret = WithSecret("0579");
  for (int n = 0; n < 10000; ++n) {
    GameState game = secret;
    char guess[5];
    std::snprintf(guess, sizeof guess, "%04d", n);
    game.guessText = guess;
    float plusCount = 0;
    float minusCount = 0;
    ScoreGuess(game, plusCount, minusCount);
    ASSERT_LE(plusCount + minusCount, game.digitCount) << "guess " << guess;
  }
}

}  // namespace
}  // namespace rules
