// SPDX-License-Identifier: MIT
#pragma once

#include "console/key_text.h"

namespace hosts::terminal {

// What the terminal's own keys ask of the game: the terminal's driver turns the interrupt and
// suspend characters (Ctrl+C and Ctrl+Z, unless stty says otherwise) into signals, but a
// terminal that reports keys in the kitty keyboard protocol or xterm's modifyOtherKeys sends
// them as sequences, which the decoder makes into those characters' keys. Such a key ends or
// suspends the game all the same.
enum class SignalKey { kNone, kInterrupt, kSuspend };

struct SignalCharacters {
  unsigned char interrupt = 3;  // Ctrl+C; 0: none
  unsigned char suspend = 26;   // Ctrl+Z; 0: none
};

// The signal the decoded key stands for, if any.
SignalKey SignalOfKey(const console::KeyText& key, const SignalCharacters& characters);

// The interrupt and suspend characters of the terminal on `fd` (the defaults where it has
// none, or a character is switched off).
SignalCharacters SignalCharactersOf(int fd);

}  // namespace hosts::terminal
