#include "hosts/terminal/terminal_keys.h"

#include <optional>

#include "hosts/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

void ReadTerminalKeys(KeyboardInput& keyboard, const std::function<bool()>& dropping,
                      const std::function<void()>& resized) {
  wint_t value = 0;
  int errors_in_a_row = 0;
  while (dropping() || !keyboard.Full()) {
    const int kind = wget_wch(stdscr, &value);
    // A byte that starts no character makes the library answer "nothing" once, with the key
    // after it (read already, so the terminal no longer shows it waiting) at the next call:
    // only a second "nothing" in a row is the end of what has arrived.
    if (kind == ERR) {
      if (++errors_in_a_row < 2) continue;
      break;
    }
    errors_in_a_row = 0;
    std::optional<KeyText> key;
    if (kind == KEY_CODE_YES) {
      const int code = static_cast<int>(value);
      if (code == KEY_RESIZE) {
        resized();
        continue;
      }
      const char* name = code > KEY_MAX ? keyname(code) : nullptr;
      key = DecodeKeyCode(code, name != nullptr ? name : "");
    } else {
      key = DecodeCharacter(static_cast<char32_t>(value));
    }
    if (key && !dropping()) keyboard.Press(*key);
  }
}

}  // namespace console
