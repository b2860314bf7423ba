#include "screens/intro.h"

namespace screens {

void ShowIntro(console::Console&, rules::GameState&, float& result) { result = 1; }

}  // namespace screens
