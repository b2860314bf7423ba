// SPDX-License-Identifier: MIT
#include "rules/choose_secret.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "console/console.h"
#include "console/random.h"
#include "console/time_source.h"
#include "hosts/headless/headless_host.h"

namespace rules {
namespace {

struct DrawCase {
  float r1;
  int tick;
  float r2;
  int digit;
  const char* why;
};

TEST(DrawDigit, PicksOneOfTheFirstTenCharactersOfTheScaledValue) {
  const DrawCase cases[] = {
      // x = 0.5 x 200 x 10^10 = 10^12, text " 1000000000000".
      {0.5f, 200, 0.15f, 1, "position 2, the leading digit"},
      {0.5f, 200, 0.05f, 0, "position 1, the sign blank"},
      {0.5f, 200, 0.95f, 0, "position 10, a 0"},
      // A tick byte of 0 makes x 0, text " 0": every position gives 0.
      {0.5f, 0, 0.05f, 0, "tick 0, the sign blank"},
      {0.5f, 0, 0.15f, 0, "tick 0, the digit 0"},
      {0.99f, 0, 0.95f, 0, "tick 0, beyond the end"},
      // x = 2^-10 x 10^10 = 9765625, text " 9765625" of eight characters.
      {0.0009765625f, 1, 0.75f, 5, "position 8, the last digit"},
      {0.0009765625f, 1, 0.85f, 0, "position 9, beyond the end"},
      // x = 2^-11 x 10^10 = 4882812.5, text " 4882812.5".
      {0.00048828125f, 1, 0.85f, 0, "position 9, the decimal point"},
      {0.00048828125f, 1, 0.95f, 5, "position 10, the fraction digit"},
      // The largest value: (1 - 2^-24) x 255 x 10^10, text " 2549999848008.156".
      {0.99999994f, 255, 0.15f, 2, "largest, position 2"},
      {0.99999994f, 255, 0.85f, 8, "largest, position 9"},
      {0.99999994f, 255, 0.95f, 4, "largest, position 10"},
  };
  for (const DrawCase& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(DrawDigit(c.r1, c.tick, c.r2), c.digit);
  }
}

TEST(DrawDigit, TheLastGeneratorValueBelowOnePicksPosition10) {
  // r2 just below 1 must still pick a place within the first ten: " 1000000000000"(10) is 0,
  // " 2549999848008.156"(10) is 4.
  EXPECT_EQ(DrawDigit(0.5f, 200, 0.99999994f), 0);
  EXPECT_EQ(DrawDigit(0.99999994f, 255, 0.99999994f), 4);
}

// Draws a secret on the headless host, whose clock starts at `time_of_day`.
GameState SecretAt(double time_of_day) {
  hosts::headless::HeadlessHost host(time_of_day);
  console::Console con(host);
  GameState game;
  game.secretText = "stale";
  ChooseSecret(con, game);
  return game;
}

// The secret's two forms agree and its digits differ pairwise.
void ExpectWellFormed(const GameState& game) {
  ASSERT_EQ(game.secretText.size(), 4u);
  for (int i = 1; i <= 4; ++i) {
    const float d = game.secretDigits[i];
    EXPECT_TRUE(d >= 0 && d <= 9 && d == static_cast<float>(static_cast<int>(d))) << d;
    EXPECT_EQ(game.secretText[i - 1], static_cast<char>('0' + static_cast<int>(d)));
    for (int j = 1; j < i; ++j) EXPECT_NE(game.secretDigits[j], d);
  }
}

TEST(ChooseSecret, DigitsDifferAndTheTextMatchesThemAtEveryTimeOfDay) {
  // Start times spread over the day, each a different seed and tick byte, midnight included.
  std::array<int, 5> zero_at{};  // how often place 1-4 held a 0
  for (int n = 0; n < 3000; ++n) {
    const double time_of_day = n * 28.8 + (n % 7) * 0.013;
    SCOPED_TRACE(time_of_day);
    const GameState game = SecretAt(time_of_day);
    ExpectWellFormed(game);
    if (::testing::Test::HasFailure()) return;
    for (int i = 1; i <= 4; ++i) {
      if (game.secretDigits[i] == 0) ++zero_at[i];
    }
  }
  // 0 can stand in any place, the first included.
  for (int i = 1; i <= 4; ++i) EXPECT_GT(zero_at[i], 0) << "place " << i;
}

TEST(ChooseSecret, FollowsTheDrawStepsFromTheClockSeed) {
  // At these times the tick byte stays the same for the whole draw, so the secret is the one
  // the steps give: seeded with the time of day, r1, tick byte and r2 per draw, repeats redrawn.
  struct Start {
    double time_of_day;
    double seed;  // the time of day in whole hundredths, as the clock gives it
  };
  for (const Start start :
       {Start{36930.004, 36930.0}, Start{3600.504, 3600.5}, Start{86399.004, 86399.0}}) {
    SCOPED_TRACE(start.time_of_day);
    hosts::headless::HeadlessHost host(start.time_of_day);
    console::Console con(host);
    const int tick = con.TickByte();
    GameState game;
    ChooseSecret(con, game);
    ASSERT_EQ(con.TickByte(), tick);

    console::Random replay;
    replay.Seed(start.seed);
    std::string expected;
    while (expected.size() < 4) {
      const float r1 = replay.Next();
      const float r2 = replay.Next();
      const char digit = static_cast<char>('0' + DrawDigit(r1, tick, r2));
      if (expected.find(digit) == std::string::npos) expected += digit;
    }
    EXPECT_EQ(game.secretText, expected);
    ExpectWellFormed(game);
  }
}

TEST(ChooseSecret, WhileTheTickByteIsZeroDrawsWaitForTheNextTick) {
  // At midnight the tick byte is 0: the first digit is 0, and the others can only come once
  // the tick count has moved on.
  hosts::headless::HeadlessHost host(0.0);
  console::Console con(host);
  ASSERT_EQ(con.TickByte(), 0);
  GameState game;
  ChooseSecret(con, game);
  EXPECT_EQ(game.secretDigits[1], 0);
  EXPECT_EQ(game.secretText[0], '0');
  ExpectWellFormed(game);
  EXPECT_GE(host.Now(), console::SystemTickTime(1) - console::Nanos(1));
}

}  // namespace
}  // namespace rules
