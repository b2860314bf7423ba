#pragma once

#include <string>
#include <vector>

namespace console {

// Starts a program (looked up on PATH like a shell does) with these arguments and waits for
// its end, as system(3) does: meanwhile Ctrl+C and Ctrl+\ do not touch the game, and Ctrl+Z
// stops the game together with the program. The program gets the default handling of every
// signal. Returns false when the program could not be started. The terminal must already be
// handed over.
bool RunAndWait(const std::vector<std::string>& argv);

}  // namespace console
