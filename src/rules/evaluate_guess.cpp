// SPDX-License-Identifier: MIT
#include "rules/evaluate_guess.h"

#include <cmath>

#include "rules/score_guess.h"

namespace rules {
namespace {

int Whole(float x) { return static_cast<int>(std::lround(x)); }

bool IsGuess(const GameState& game) {
  if (static_cast<float>(game.entryText.size()) != game.digitCount) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    const unsigned char c = static_cast<unsigned char>(game.entryText[i]);
    if (c < 48 || c > 57) return false;
  }
  return true;
}

// The result behind column 29: "0" with a low note when nothing matched; otherwise the plus
// part, the minus part or both, with a rising sweep of 59 short tones.
void ResultAndSound(console::Console& con, float plus, float minus) {
  if (plus == 0 && minus == 0) {
    con.PutText("0");
    con.PlayMusic("o0l3a");
    return;
  }
  if (plus != 0) {
    con.PutText("+");
    con.PutNumber(plus, console::Ending::kNone);
    con.PutText(" ");
  }
  if (minus != 0) {
    con.PutText("-");
    con.PutNumber(minus, console::Ending::kNone);
  }
  for (int f = 200; f <= 6000; f += 100) con.Tone(f, 0.1);
}

}  // namespace

TurnOutcome EvaluateGuess(console::Console& con, GameState& game) {
  if (!IsGuess(game)) return TurnOutcome::kInputLoop;

  game.tryCount += 1;
  con.MoveCursor(5, 52);
  con.PutNumber(game.tryCount, console::Ending::kLine);
  game.guessText = game.entryText;
  float plus = 0, minus = 0;
  ScoreGuess(game, plus, minus);

  const int row = con.CursorRow();
  const int col = con.CursorCol();
  // The clock moves the cursor to row 4, which the history's scroll rows leave out.
  con.TimerEvents(console::Switch::kHeld);
  con.SetScrollRows(7, 24);
  con.MoveCursor(Whole(game.historyRow), Whole(game.historyCol));
  con.PutLine();
  con.PutNumber(game.tryCount, console::Ending::kZone);
  con.PutZoned(game.guessText);
  ResultAndSound(con, plus, minus);
  game.historyRow = static_cast<float>(con.CursorRow());
  game.historyCol = static_cast<float>(con.CursorCol());
  con.SetScrollRows(1, 25);
  con.MoveCursor(row, col);
  con.TimerEvents(console::Switch::kOn);
  return plus == 4 ? TurnOutcome::kWon : TurnOutcome::kInputLoop;
}

}  // namespace rules
