#include "screens/win.h"

#include <cmath>
#include <string>

#include "screens/choice_keys.h"
#include "screens/status_bar.h"

namespace screens {
namespace {

constexpr int kHidden = 0;
constexpr int kWhite = 15, kRed = 4;
constexpr int kLegendChunk = 4;  // the legend row follows this chunk on every pass

// One of the blinking colors 25 to 31 (light blue to white), each equally likely.
int GreetingColor(console::Console& con) {
  for (;;) {
    const int n = static_cast<int>(std::floor(con.NextRandom() * 100.0f));
    if (n > 24 && n < 32) return n;
  }
}

void Legend(console::Console& con) {
  con.SetColor(kWhite, kRed);
  con.MoveCursor(25, 1, kHidden, 1, 0);
  con.PutText(std::string(80, ' '));
  con.SetColor(kWhite);
  con.MoveCursor(25, 26);
  con.PutText(kWinLegend);
}

}  // namespace

void ShowWin(console::Console& con, rules::GameState& game, float& result) {
  con.MoveCursor(6, 26, kHidden, 1, 0);
  const std::string greeting_text = "Bravooo..... " + game.playerName;
  const int greeting_color = GreetingColor(con);
  for (const char c : greeting_text) {
    con.SetColor(greeting_color);
    con.PutText(std::string(1, c));
  }

  game.introChoice = 0;
  ArmChoiceKeys(con, game);
  // A choice is acted on at the test after the chunk being queued; the first chunk, only
  // rests, has no test.
  for (std::size_t chunk = 1;; chunk = chunk % kWinTune.size() + 1) {
    con.PlayMusic(kWinTune[chunk - 1]);
    if (chunk != 1 && game.introChoice != 0) break;
    if (chunk == kLegendChunk) Legend(con);
  }
  ChoiceKeysOff(con);
  while (!con.PollKey().empty()) {
  }

  if (game.introChoice == 2) result = 0;
  if (game.introChoice == 1) result = 1;
  StatusBar(con);
}

}  // namespace screens
