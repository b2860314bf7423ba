// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "hosts/posix/program_runner.h"

namespace console {

// The one line the player is told after the end of the game about a program the game ran
// (`argv`, as RunAndWait was given it) that could not do its work: it did not start, or it
// ended with a failure status or by a signal of its own. Names the command (the command text
// where `argv` is an interpreter given "-c" or "/C" and a command) and the reason: the
// program's last words on its standard error where it left some, else its status; a program
// that was not found while `path` (the value of PATH) is unset or empty says so too. Nullopt
// when the program did its work or the game ended it.
std::optional<std::string> ProgramTrouble(const std::vector<std::string>& argv,
                                          const ProgramEnd& end,
                                          const std::optional<std::string>& path);

}  // namespace console
