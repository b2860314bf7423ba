// SPDX-License-Identifier: MIT
#include "screens/history.h"

#include <cmath>

#include "screens/board_layout.h"

namespace screens {
namespace {

int Whole(float x) { return static_cast<int>(std::lround(x)); }

// The result behind column 29: "0" with a low note when nothing matched; otherwise the plus
// part, the minus part or both, with a rising sweep of 59 short tones.
void ResultAndSound(console::Console& con, const rules::TurnScore& score) {
  if (score.plusCount == 0 && score.minusCount == 0) {
    con.PutText("0");
    con.PlayMusic("o0l3a");
    return;
  }
  if (score.plusCount != 0) {
    con.PutText("+");
    con.PutNumber(score.plusCount, console::Ending::kNone);
    con.PutText(" ");
  }
  if (score.minusCount != 0) {
    con.PutText("-");
    con.PutNumber(score.minusCount, console::Ending::kNone);
  }
  for (int f = 200; f <= 6000; f += 100) con.Tone(f, 0.1);
}

}  // namespace

void ShowTryCount(console::Console& con, const rules::GameState& game) {
  con.MoveCursor(board::kTryCount.row, board::kTryCount.column);
  con.PutNumber(game.tryCount, console::Ending::kLine);
}

void AddHistoryLine(console::Console& con, rules::GameState& game, const rules::TurnScore& score) {
  const int row = con.CursorRow();
  const int col = con.CursorCol();
  // The clock moves the cursor to row 4, which the history's scroll rows leave out.
  con.TimerEvents(console::Switch::kHeld);
  con.SetScrollRows(board::kHistoryTop, board::kHistoryBottom);
  con.MoveCursor(Whole(game.historyRow), Whole(game.historyCol));
  con.PutLine();
  con.PutNumber(game.tryCount, console::Ending::kZone);
  con.PutZoned(game.guessText);
  ResultAndSound(con, score);
  game.historyRow = static_cast<float>(con.CursorRow());
  game.historyCol = static_cast<float>(con.CursorCol());
  con.SetScrollRows(1, console::kRows);
  con.MoveCursor(row, col);
  con.TimerEvents(console::Switch::kOn);
}

}  // namespace screens
