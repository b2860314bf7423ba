#include "screens/choice_keys.h"

namespace screens {
namespace {
constexpr int kF1 = 1, kF2 = 2;
}

void ArmChoiceKeys(console::Console& con, rules::GameState& game) {
  con.ArmKeyEvent(kF1, [&game] { game.introChoice = 1; });
  con.KeyEvents(kF1, console::Switch::kOn);
  con.ArmKeyEvent(kF2, [&game] { game.introChoice = 2; });
  con.KeyEvents(kF2, console::Switch::kOn);
}

void ChoiceKeysOff(console::Console& con) {
  con.KeyEvents(kF1, console::Switch::kOff);
  con.KeyEvents(kF2, console::Switch::kOff);
}

}  // namespace screens
