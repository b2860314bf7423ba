// SPDX-License-Identifier: MIT
#include "flow/game.h"

#include <string>

#include "console/key_text.h"
#include "flow/clock_tick.h"
#include "flow/commands.h"
#include "flow/confirm_prompt.h"
#include "flow/evaluate_guess.h"
#include "flow/step.h"
#include "flow/win_sequence.h"
#include "screens/board.h"
#include "screens/board_layout.h"
#include "screens/enter_line.h"
#include "screens/intro.h"

namespace flow {
namespace {

// Runs the game as a small state machine: StartUp picks the first Step, then NewGame or InputLoop
// runs and returns the next, until kEnd. The steps share one GameState, which StartUp resets in
// full and NewGame only in part. An entry is copied to commandText and matched against Esc and F1
// to F4 before it is tried as a guess.
constexpr int kIntroShown = 67;

Step StartUp(console::Console& con, rules::GameState& game, StartOptions options) {
  game = rules::GameState{};
  if (con.FirstRunMarker() != kIntroShown || options.intro_now) {
    screens::ShowIntro(con, game, game.introResult);
    // Returns before the marker is written, so a player who quits at a first start's title screen
    // gets it again next time.
    if (game.introResult == 0) {
      con.SetScreenMode(console::kTextMode, 0, 0);
      return Step::kEnd;
    }
    con.SetFirstRunMarker(kIntroShown);
  }
  return Step::kNewGame;
}

Step NewGame(console::Console& con, rules::GameState& game) {
  game.historyRow = screens::board::kHistoryTop;
  game.historyCol = 1;
  screens::DrawBoard(con, game);
  // The handler holds references to con and game, so both must outlive the armed timer.
  con.ArmTimerEvent(1, [&con, &game] { ClockTick(con, game); });
  con.TimerEvents(console::Switch::kOn);
  game.tryCount = 0;
  return Step::kInputLoop;
}

Step Quit(console::Console& con, rules::GameState& game) {
  ConfirmPrompt(con, game.quitAnswer);
  if (game.quitAnswer == 0) return Step::kInputLoop;
  con.SetScreenMode(console::kTextMode, 0);
  return Step::kEnd;
}

// One pass of the input loop: clear the entry field, read an entry, dispatch it.
Step InputLoop(console::Console& con, rules::GameState& game) {
  con.SetColor(console::color::kWhite, screens::kBoardBackground);
  constexpr screens::Cell kField = screens::board::kEntryField;
  con.MoveCursor(kField.row, kField.column);
  // The field and the column behind it.
  con.PutText(std::string(screens::board::kEntryWidth + 1, ' '));
  float row = kField.row, column = kField.column, max_length = screens::board::kEntryWidth;
  screens::EnterLine(con, game.entryText, row, column, max_length);
  game.commandText = game.entryText;

  const std::string& command = game.commandText;
  if (command.empty()) return Step::kInputLoop;
  if (command == console::CharKey(console::code::kEsc)) return Quit(con, game);
  if (command == console::FunctionKey(1)) return Help(con, game);
  if (command == console::FunctionKey(2)) return Pause(con, game);
  if (command == console::FunctionKey(3)) return Snitch(con, game);
  if (command == console::FunctionKey(4)) return Reset(con, game);
  // Tried last, as the entry matched no command; an entry that is no guess comes back as
  // kInputLoop and just asks again.
  if (EvaluateGuess(con, game) == rules::TurnOutcome::kWon) return WinSequence(con, game);
  return Step::kInputLoop;
}

}  // namespace

void RunGame(console::Console& con, rules::GameState& game, StartOptions options) {
  Step step = StartUp(con, game, options);
  while (step != Step::kEnd) {
    // The loop condition rules out kEnd, so whatever is not kNewGame goes to InputLoop, as would a
    // Step added to the enum.
    step = step == Step::kNewGame ? NewGame(con, game) : InputLoop(con, game);
  }
}

}  // namespace flow
