// SPDX-License-Identifier: MIT
#include "screens/board.h"

#include <string>

#include "rules/choose_secret.h"
#include "screens/enter_line.h"
#include "screens/status_bar.h"

namespace screens {
namespace {

namespace color = console::color;

void NameField(console::Console& con, rules::GameState& game) {
  con.SetColor(color::kGrey, kBoardBackground);
  con.MoveCursor(3, 4);
  con.PutText(" Your Name: ");
  con.SetColor(color::kWhite);
  if (game.playerName.empty()) {
    float row = static_cast<float>(con.CursorRow());
    float column = static_cast<float>(con.CursorCol());
    float max_length = 20;
    EnterLine(con, game.playerName, row, column, max_length);
  } else {
    con.PutLine(game.playerName);
  }
}

// Four positions of rolling digits, each ending in a solid block: the digit of f mod 9 for
// f = 200, 300 ... 4000 with a short tone at f hertz each.
void RollingDigits(console::Console& con) {
  con.SetColor(color::kGrey);
  con.MoveCursor(4, 4);
  con.PutText(" My number: ");
  const int row = con.CursorRow();
  int col = con.CursorCol();
  for (int position = 0; position < 4; ++position) {
    con.SetColor(color::kLightGreen);
    for (int f = 200; f <= 4000; f += 100) {
      con.MoveCursor(row, col, console::kHiddenCursor);
      con.PutText(std::to_string(f % 9));
      con.Tone(f, 0.1);
    }
    con.SetColor(color::kWhite);
    con.MoveCursor(row, col);
    con.PutText("\xFE");
    col = con.CursorCol();
  }
}

}  // namespace

void DrawBoard(console::Console& con, rules::GameState& game) {
  con.SetScreenMode(console::kTextMode, 0, 0);
  con.SetScrollRows(1, 25);
  con.SetColor(color::kRed, kBoardBackground);
  con.ClearScreen();

  con.SetColor(color::kWhite, color::kBlue);
  con.MoveCursor(1, 1);
  con.PutText(std::string(80, ' '));
  con.SetColor(color::kYellow);
  con.MoveCursor(1, 27);
  con.PutLine(kTitleText);

  StatusBar(con);
  NameField(con, game);
  RollingDigits(con);
  con.PutLine(" ");

  rules::ChooseSecret(con, game);

  con.MoveCursor(3, 42, console::kHiddenCursor);
  con.SetColor(color::kGrey, kBoardBackground);
  con.PutText("  Start : ");
  con.SetColor(color::kWhite);
  con.PutLine(con.ClockText());

  con.MoveCursor(4, 42);
  con.SetColor(color::kGrey);
  con.PutText("Elapsed : ");

  con.MoveCursor(5, 42);
  con.SetColor(color::kGrey);
  con.PutText("   Gift : ");
  con.SetColor(color::kWhite);
  con.PutLine("0");

  con.SetColor(color::kGrey, kBoardBackground);
  con.MoveCursor(5, 3, console::kBoardCursor);
  con.PutText(" Your Input: ");
}

}  // namespace screens
