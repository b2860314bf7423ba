// SPDX-License-Identifier: MIT
#include "screens/choice_keys.h"

namespace screens {
namespace {
constexpr int kF1 = 1, kF2 = 2;
}

void ArmChoiceKeys(console::Console& con, rules::GameState& game) {
  game.introChoice = 0;
  con.ArmKeyEvent(kF1, [&game] { game.introChoice = 1; });
  con.KeyEvents(kF1, console::Switch::kOn);
  con.ArmKeyEvent(kF2, [&game] { game.introChoice = 2; });
  con.KeyEvents(kF2, console::Switch::kOn);
}

void EndChoice(console::Console& con, const rules::GameState& game, float& result) {
  con.KeyEvents(kF1, console::Switch::kOff);
  con.KeyEvents(kF2, console::Switch::kOff);
  // With the key events off no handler changes introChoice any more: when the result is taken
  // makes no difference.
  while (!con.PollKey().empty()) {
  }
  if (game.introChoice == 2) result = 0;
  if (game.introChoice == 1) result = 1;
}

}  // namespace screens
