// SPDX-License-Identifier: MIT
#include "rules/turn.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace rules {
namespace {

// What the input loop hands over, and whether it is a guess.
struct EntryCase {
  const char* name;
  std::string entry;
  bool guess;
};

class GuessEntries : public testing::TestWithParam<EntryCase> {};

TEST_P(GuessEntries, AreGuessesOnlyWithFourDigits) {
  GameState game;
  game.entryText = GetParam().entry;
  EXPECT_EQ(IsGuess(game), GetParam().guess);
}

// '/' and ':' come directly before '0' and after '9', so they catch a range check that is off by
// one at either end. 0xB9 is '9' with the top bit set, and negative where char is signed.
const std::vector<EntryCase> kEntries = {
    {"FourDigits", "1234", true},
    {"ZeroAndNine", "0909", true},
    {"ThreeDigits", "123", false},
    {"FiveDigits", "12345", false},
    {"Empty", "", false},
    {"ALetter", "12a4", false},
    {"ABlank", "1 34", false},
    {"ASlashBelowZero", "12/4", false},
    {"AColonAboveNine", "123:", false},
    {"AHighCode", "123\xB9", false},
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(, GuessEntries, testing::ValuesIn(kEntries));

// Against the secret 1 2 3 4: the score, and whether the turn is won.
struct ScoreCase {
  const char* name;
  std::string guess;
  // For "1253", 1 and 2 are in place, 3 belongs elsewhere and 5 is absent, which gives plus 2 and
  // minus 1.
  float plus, minus;
  TurnOutcome outcome;
};

class CountedGuesses : public testing::TestWithParam<ScoreCase> {};

TEST_P(CountedGuesses, AreCountedScoredAndJudged) {
  const ScoreCase& c = GetParam();
  GameState game;
  // Places run from 1 to 4, so index 0 is a filler. The digits and the text must name the same
  // secret, as the state holds it in both forms.
  game.secretDigits = {0, 1, 2, 3, 4};
  game.secretText = "1234";
  // Starting at 9 rather than 0 shows that the count is raised by one and not set to a fixed
  // value.
  game.tryCount = 9;
  game.entryText = c.guess;
  const TurnScore score = CountGuess(game);
  EXPECT_EQ(game.tryCount, 10);
  EXPECT_EQ(game.guessText, c.guess);
  EXPECT_EQ(score.plusCount, c.plus);
  EXPECT_EQ(score.minusCount, c.minus);
  EXPECT_EQ(OutcomeOf(score), c.outcome);
}

const std::vector<ScoreCase> kScores = {
    {"AllInPlaceWins", "1234", 4, 0, TurnOutcome::kWon},
    {"AllElsewhere", "4321", 0, 4, TurnOutcome::kInputLoop},
    {"TwoInPlaceOneElsewhere", "1253", 2, 1, TurnOutcome::kInputLoop},
    {"NothingMatches", "5678", 0, 0, TurnOutcome::kInputLoop},
    {"ThreeInPlace", "1235", 3, 0, TurnOutcome::kInputLoop},
};

void PrintTo(const ScoreCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(, CountedGuesses, testing::ValuesIn(kScores));

}  // namespace
}  // namespace rules
