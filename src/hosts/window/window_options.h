// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "hosts/window/scaling.h"

namespace hosts::window {

// What the command line asks of the window and of screenshots.
struct WindowOptions {
  bool window = false;                   // --window: play in a window instead of the terminal
  ScaleMode scale = ScaleMode::kAspect;  // --scale=aspect or --scale=integer
  bool scale_given = false;              // --scale was on the command line
  std::string screenshot;                // --screenshot FILE: the last picture as PNG; empty: none
};

// The lines of the usage text that describe these options.
inline constexpr const char* kWindowUsage =
    "  --window           play in a window of its own (the terminal is the default)\n"
    "  --scale=MODE       with --window, how the picture is scaled: aspect (the PC\n"
    "                     monitor's 4:3, the default) or integer (square pixels)\n"
    "  --screenshot FILE  when the game ends, write the picture it showed last to\n"
    "                     FILE (PNG)\n";

// Reads argv[index] as one of these options: "--window", "--scale=MODE" or "--scale MODE",
// "--screenshot FILE" or "--screenshot=FILE". Returns nullopt when it is none. Otherwise
// stores it in `options`, leaves `index` at the option's last word and returns an empty text,
// or a message when it is broken (an unknown mode, a missing file name). A next word that
// starts with "-" is never taken as the value: "--screenshot --mute" lacks a file name,
// "--screenshot=--mute" names that file.
std::optional<std::string> TakeWindowOption(int argc, const char* const* argv, int& index,
                                            WindowOptions& options);

}  // namespace hosts::window
