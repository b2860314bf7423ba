// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <vector>

#include "hosts/posix/signal_flags.h"

namespace console {

// How a program the game ran came to its end.
struct ProgramEnd {
  bool started = false;
  int start_error = 0;  // errno of the failed start, when it did not start
  bool exited = false;  // it ended by itself with `exit_status`
  int exit_status = 0;
  int end_signal = 0;          // it was ended by this signal
  bool asked_to_end = false;   // the game ended it: a request to end the game, or its terminal gone
  bool terminal_gone = false;  // the terminal watched went away while it ran
  // The last line it wrote on its standard error, control characters and sequences left out.
  std::string last_error_line;
};

// How long a program asked to end has before it is killed.
inline constexpr Nanos kProgramEndGrace = std::chrono::milliseconds(500);

// Starts a program (looked up on PATH like a shell does) with these arguments and waits for
// its end, as system(3) does: meanwhile Ctrl+\ does not touch the game, and Ctrl+Z stops the
// game together with the program, but Ctrl+C is a request to end the game as at any other
// time. The program gets the default handling of every signal. The terminal must already be
// handed over. What the program writes on its standard error goes on to the game's, and its
// last line is kept.
//
// With `signals`, a request to end the game (SIGINT, SIGTERM, SIGHUP) that arrives meanwhile
// is passed on as SIGTERM to the program and every process it started, so the help viewer
// gives the terminal back and the game can end; so is a hang-up of `terminal` (a descriptor,
// -1 for none), the terminal going away. What has not ended kProgramEndGrace later is killed,
// so nothing outlives the game on its terminal.
ProgramEnd RunAndWait(const std::vector<std::string>& argv, SignalFlags* signals = nullptr,
                      int terminal = -1);

}  // namespace console
