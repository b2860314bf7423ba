#pragma once

#include <functional>

#include "console/keyboard_input.h"

namespace console {

// Reads what the terminal library has of the terminal's input, without waiting, and presses
// each key, as the PC's key text (see key_decoder.h), into `keyboard` while it is not Full:
// the rest stays unread in the terminal until there is room. While `dropping()` says so (the
// notice of a terminal too small is up, so the player cannot see what a key would do) the
// keys are read and dropped instead. A resize the library reports calls `resized()`. Needs a
// running terminal session reading without waiting (nodelay).
void ReadTerminalKeys(KeyboardInput& keyboard, const std::function<bool()>& dropping,
                      const std::function<void()>& resized);

}  // namespace console
