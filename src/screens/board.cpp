// SPDX-License-Identifier: MIT
#include "screens/board.h"

#include <string>

#include "rules/choose_secret.h"
#include "screens/board_layout.h"
#include "screens/enter_line.h"
#include "screens/status_bar.h"

namespace screens {
namespace {

namespace color = console::color;

void NameField(console::Console& con, rules::GameState& game) {
  con.SetColor(color::kGrey, kBoardBackground);
  con.MoveCursor(board::kNameLabel.row, board::kNameLabel.column);
  con.PutText(" Your Name: ");
  con.SetColor(color::kWhite);
  // A name once entered stays in the game state and is just printed on later boards. Enter on a
  // blank field leaves it empty, so the next board asks again.
  if (game.playerName.empty()) {
    float row = static_cast<float>(con.CursorRow());
    float column = static_cast<float>(con.CursorCol());
    // EnterLine overwrites this with the entered length, so it works on a local copy that starts
    // at the full width each time.
    float max_length = board::kNameWidth;
    EnterLine(con, game.playerName, row, column, max_length);
  } else {
    con.PutLine(game.playerName);
  }
}

// Four positions of rolling digits, each ending in a solid block: the digit of f mod 9 for
// f = 200, 300 ... 4000 with a short tone at f hertz each.
void RollingDigits(console::Console& con) {
  con.SetColor(color::kGrey);
  con.MoveCursor(board::kNumberLabel.row, board::kNumberLabel.column);
  con.PutText(" My number: ");
  const int row = con.CursorRow();
  int col = con.CursorCol();
  for (int position = 0; position < 4; ++position) {
    con.SetColor(color::kLightGreen);
    for (int f = 200; f <= 4000; f += 100) {
      // Returning to the same cell makes each digit overwrite the one before.
      con.MoveCursor(row, col, console::kHiddenCursor);
      // 100 mod 9 is 1, so the digits count upward: 200 gives 2, 300 gives 3, 800 gives 8, 900
      // gives 0. The result stays below 9 and so fills exactly one cell.
      con.PutText(std::to_string(f % 9));
      con.Tone(f, 0.1);
    }
    con.SetColor(color::kWhite);
    con.MoveCursor(row, col);
    con.PutText("\xFE");
    // The column behind the block is where the next position rolls.
    col = con.CursorCol();
  }
}

}  // namespace

void DrawBoard(console::Console& con, rules::GameState& game) {
  con.SetScreenMode(console::kTextMode, 0, 0);
  con.SetScrollRows(1, console::kRows);
  con.SetColor(color::kRed, kBoardBackground);
  con.ClearScreen();

  con.SetColor(color::kWhite, color::kBlue);
  con.MoveCursor(board::kTitleRow, 1);
  con.PutText(std::string(console::kCols, ' '));
  con.SetColor(color::kYellow);
  con.MoveCursor(board::kTitle.row, board::kTitle.column);
  con.PutLine(kTitleText);

  StatusBar(con);
  NameField(con, game);
  RollingDigits(con);
  con.PutLine(" ");

  // The secret is drawn only now, so the digits rolled above have no connection with it.
  rules::ChooseSecret(con, game);

  con.MoveCursor(board::kStartLabel.row, board::kStartLabel.column, console::kHiddenCursor);
  con.SetColor(color::kGrey, kBoardBackground);
  con.PutText("  Start : ");
  con.SetColor(color::kWhite);
  // The clock is read after the name entry and the rolling digits, so the start time shown does
  // not include them.
  con.PutLine(con.ClockText());

  con.MoveCursor(board::kElapsedLabel.row, board::kElapsedLabel.column);
  con.SetColor(color::kGrey);
  con.PutText("Elapsed : ");

  con.MoveCursor(board::kGiftLabel.row, board::kGiftLabel.column);
  con.SetColor(color::kGrey);
  con.PutText("   Gift : ");
  con.SetColor(color::kWhite);
  // A fixed text in column 52, the cell of kTryCount; tryCount itself is neither read nor reset
  // here.
  con.PutLine("0");

  con.SetColor(color::kGrey, kBoardBackground);
  con.MoveCursor(board::kInputLabel.row, board::kInputLabel.column, console::kBoardCursor);
  // Thirteen characters from column 3 leave the cursor in column 16, the start of kEntryField.
  con.PutText(" Your Input: ");
}

}  // namespace screens
