// SPDX-License-Identifier: MIT
#pragma once

#include <signal.h>

namespace kavro {

// What waiting for input found.
enum class InputState {
  kReady,        // there are bytes to read
  kInterrupted,  // a signal came first: look at what it asked
  kGone,         // nothing will come any more: the end of the input, or a terminal hung up
};

// Sleeps in ppoll(2) until the descriptor `fd` has bytes to read or none can come any more,
// or a signal arrives; `mask` is the signal mask while it sleeps (signals that the caller
// keeps blocked otherwise, so that none is missed between looking and sleeping). Bytes left
// to read count before an end that follows them. Never returns before one of these.
InputState WaitForInput(int fd, const sigset_t& mask);

}  // namespace kavro
