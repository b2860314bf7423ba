// SPDX-License-Identifier: MIT
#include "hosts/terminal/signal_keys.h"

#include <termios.h>
#include <unistd.h>

namespace hosts::terminal {

// Reads from the terminal's settings which characters its driver turns into signals, and matches a
// decoded key against them. A key whose text is not exactly one unit long, or a character set to
// 0, matches nothing; interrupt is tested before suspend.
SignalKey SignalOfKey(const console::KeyText& key, const SignalCharacters& characters) {
  if (key.size() != 1) return SignalKey::kNone;
  const auto code = static_cast<unsigned char>(key[0]);
  if (characters.interrupt != 0 && code == characters.interrupt) return SignalKey::kInterrupt;
  if (characters.suspend != 0 && code == characters.suspend) return SignalKey::kSuspend;
  return SignalKey::kNone;
}

SignalCharacters SignalCharactersOf(int fd) {
  SignalCharacters characters;
  termios modes{};
  if (tcgetattr(fd, &modes) != 0) return characters;
  // _POSIX_VDISABLE is 0 on some systems and 255 on others, so both are ruled out; a character
  // from 0x20 up also leaves the default.
  const auto usable = [](cc_t c) { return c != _POSIX_VDISABLE && c != 0 && c < 0x20; };
  if (usable(modes.c_cc[VINTR])) characters.interrupt = modes.c_cc[VINTR];
  if (usable(modes.c_cc[VSUSP])) characters.suspend = modes.c_cc[VSUSP];
  return characters;
}

}  // namespace hosts::terminal
