// SPDX-License-Identifier: MIT
#include "screens/win.h"

#include <cmath>
#include <string>

#include "screens/board_layout.h"
#include "screens/choice_keys.h"
#include "screens/red_banner.h"
#include "screens/status_bar.h"

namespace screens {
namespace {

namespace color = console::color;

constexpr int kLegendChunk = 4;  // the legend row follows this chunk on every pass
constexpr int kLegendColumn = 26;

// One of the blinking colors 25 to 31 (light blue to white), each equally likely.
int GreetingColor(console::Console& con) {
  constexpr int kFirst = color::kLightBlue + color::kBlinking;
  constexpr int kLast = color::kWhite + color::kBlinking;
  for (;;) {
    const int n = static_cast<int>(std::floor(con.NextRandom() * 100.0f));
    if (n >= kFirst && n <= kLast) return n;
  }
}

}  // namespace

void ShowWin(console::Console& con, rules::GameState& game, float& result) {
  con.MoveCursor(board::kGreeting.row, board::kGreeting.column, console::kHiddenCursor);
  const std::string greeting_text = "Bravooo..... " + game.playerName;
  const int greeting_color = GreetingColor(con);
  for (const char c : greeting_text) {
    con.SetColor(greeting_color);
    con.PutText(std::string(1, c));
  }

  ArmChoiceKeys(con, game);
  // A choice is acted on at the test after the chunk being queued; the first chunk, only
  // rests, has no test.
  for (std::size_t chunk = 1;; chunk = chunk % kWinTune.size() + 1) {
    con.PlayMusic(kWinTune[chunk - 1]);
    if (chunk != 1 && game.introChoice != 0) break;
    if (chunk == kLegendChunk) RedBanner(con, kLegendColumn, kWinLegend);
  }
  EndChoice(con, game, result);
  StatusBar(con);
}

}  // namespace screens
