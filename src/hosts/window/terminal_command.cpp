// SPDX-License-Identifier: MIT
#include "hosts/window/terminal_command.h"

#include <unistd.h>

#include <cstdlib>
#include <string_view>

namespace hosts::window {

// Chooses the terminal a program runs in. WindowHost::RunProgram hands TerminalCommand the answer
// of HasOwnTerminal and OnPath as the lookup, so the choice itself asks the system nothing.
std::optional<std::vector<std::string>> TerminalCommand(
    const std::vector<std::string>& argv, const std::string& title, bool own_terminal,
    const std::function<bool(const std::string&)>& on_path) {
  if (own_terminal) return argv;
  for (const char* terminal : {"x-terminal-emulator", "xterm"}) {
    if (!on_path(terminal)) continue;
    std::vector<std::string> command = {terminal, "-T", title, "-e"};
    command.insert(command.end(), argv.begin(), argv.end());
    return command;
  }
  return std::nullopt;
}

bool OnPath(const std::string& command) {
  const char* path = std::getenv("PATH");
  if (path == nullptr || command.empty()) return false;
  std::string_view folders = path;
  while (true) {
    // "/bin::/usr" yields "/bin", "" and "/usr"; without a colon, substr takes the whole rest.
    const std::size_t colon = folders.find(':');
    std::string_view folder = folders.substr(0, colon);
    if (folder.empty()) folder = ".";  // an empty entry is the current folder
    std::string file;
    file.reserve(folder.size() + 1 + command.size());
    file.append(folder).append(1, '/').append(command);
    if (access(file.c_str(), X_OK) == 0) return true;
    // Checked after the last folder was tried, and before remove_prefix, where npos + 1 would wrap
    // to 0 and repeat that folder forever.
    if (colon == std::string_view::npos) return false;
    folders.remove_prefix(colon + 1);
  }
}

bool HasOwnTerminal() {
  // A background job can pass both isatty tests; its process group then differs from the
  // terminal's foreground group.
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) && tcgetpgrp(STDIN_FILENO) == getpgrp();
}

}  // namespace hosts::window
