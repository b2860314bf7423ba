#include "hosts/terminal/terminal_keys.h"

#include <optional>

#include "hosts/terminal/key_decoder.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

void ReadTerminalKeys(KeyboardInput& keyboard, const std::function<bool()>& dropping,
                      const std::function<void()>& resized) {
  wint_t value = 0;
  while (dropping() || !keyboard.Full()) {
    const int kind = wget_wch(stdscr, &value);
    if (kind == ERR) break;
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
