// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

#include <optional>
#include <string>

#include "hosts/terminal/control_strings.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace hosts::terminal::test_support {

// The control strings of a terminal type from the system's terminfo database, at this
// depth; none when the database lacks the type.
inline std::optional<ControlStrings> StringsOf(const char* type, ColorDepth depth) {
  if (cur_term != nullptr) del_curterm(cur_term);  // one description at a time
  int error = 0;
  if (setupterm(type, STDERR_FILENO, &error) != OK) return std::nullopt;
  return ControlStrings::OfCurrentTerminal(depth, 38400);
}

}  // namespace hosts::terminal::test_support
