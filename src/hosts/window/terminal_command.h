// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hosts::window {

// How the window runs a program that needs a terminal (the help viewer goes through the
// command interpreter, which may need one too). Where the game was started from a terminal
// that it has in the foreground (`own_terminal`), the program runs there as it is. Otherwise
// it runs in a terminal window of its own titled `title`: Debian's x-terminal-emulator (the
// desktop's chosen terminal), else xterm, each given "-T" and the title, then "-e" and the
// program's words (the options every x-terminal-emulator takes); `on_path` tells whether a
// command is installed. Nullopt when there is no terminal to run it in.
std::optional<std::vector<std::string>> TerminalCommand(
    const std::vector<std::string>& argv, const std::string& title, bool own_terminal,
    const std::function<bool(const std::string&)>& on_path);

// Whether a command of that name is an executable file in one of the folders of PATH.
bool OnPath(const std::string& command);

// Whether standard input and output are a terminal in whose foreground the game runs.
bool HasOwnTerminal();

}  // namespace hosts::window
