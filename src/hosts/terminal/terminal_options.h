// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace hosts::terminal {

// What the command line (or the environment) asks of the terminal host.
struct TerminalOptions {
  // How the intro's graphics screen is shown: "auto" (the best the terminal answers to),
  // "kitty", "sixel" or "symbols".
  std::string graphics = "auto";
};

// The terminal host's lines of `tarvo --help`.
extern const char* const kTerminalUsage;

// Takes the option at argv[index] if it is the terminal host's (--graphics=MODE, or
// --graphics MODE unless the next word is an option of its own): an empty text when taken,
// a one-line complaint when malformed, none when it is no such option.
std::optional<std::string> TakeTerminalOption(int argc, const char* const* argv, int& index,
                                              TerminalOptions& options);

}  // namespace hosts::terminal
