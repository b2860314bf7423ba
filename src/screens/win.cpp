#include "screens/win.h"

#include "console/key_text.h"
#include "screens/status_bar.h"

namespace screens {

void ShowWin(console::Console& con, rules::GameState&, float& result) {
  for (;;) {
    const console::KeyText key = con.PollKey();
    if (key == console::FunctionKey(1)) {
      result = 1;
      break;
    }
    if (key == console::FunctionKey(2)) {
      result = 0;
      break;
    }
  }
  StatusBar(con);
}

}  // namespace screens
