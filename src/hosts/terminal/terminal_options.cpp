// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_options.h"

#include <string_view>

namespace hosts::terminal {

// Recognizes the graphics option in either spelling and checks the mode before storing it, so a
// refused value leaves the options as they were.
const char* const kTerminalUsage =
    "  --graphics=MODE    how the terminal shows the title screen's picture: auto\n"
    "                     (the default, or TARVO_GRAPHICS), kitty, sixel or symbols\n";

std::optional<std::string> TakeTerminalOption(int argc, const char* const* argv, int& index,
                                              TerminalOptions& options) {
  const std::string_view arg = argv[index];
  std::string_view value;
  if (arg == "--graphics") {
    if (index + 1 >= argc || argv[index + 1][0] == '-')
      return std::string("--graphics needs a mode: auto, kitty, sixel or symbols");
    // Leaves index on the value, the last word used, even when the mode is then refused.
    value = argv[++index];
  } else if (arg.rfind("--graphics=", 0) == 0) {
    // Skips the 11 characters of "--graphics="; with nothing after them the value is empty and is
    // refused below.
    value = arg.substr(11);
  } else {
    return std::nullopt;
  }
  if (value != "auto" && value != "kitty" && value != "sixel" && value != "symbols") {
    return "unknown graphics mode '" + std::string(value) + "' (auto, kitty, sixel or symbols)";
  }
  options.graphics = std::string(value);
  return std::string();
}

}  // namespace hosts::terminal
