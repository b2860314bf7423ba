#pragma once

#include <string>
#include <vector>

#include "hosts/common/signal_flags.h"

namespace console {

// Starts a program (looked up on PATH like a shell does) with these arguments and waits for
// its end, as system(3) does: meanwhile Ctrl+C and Ctrl+\ do not touch the game, and Ctrl+Z
// stops the game together with the program. The program gets the default handling of every
// signal. Returns false when the program could not be started. The terminal must already be
// handed over. With `signals`, a request to end the game (SIGTERM, SIGHUP) that arrives
// meanwhile is passed on as SIGTERM to the program and every process it started, so the
// help viewer gives the terminal back and the game can end; the wait goes on until the
// program has ended.
bool RunAndWait(const std::vector<std::string>& argv, SignalFlags* signals = nullptr);

}  // namespace console
