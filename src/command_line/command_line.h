// SPDX-License-Identifier: MIT
#pragma once

#include <cstdio>
#include <string>

#include "flow/game.h"
#include "hosts/audio/sound_options.h"
#include "hosts/terminal/terminal_options.h"
#include "hosts/window/window_options.h"
#include "replay/replay_options.h"

namespace command_line {

// What the command line asked for: the options of the hosts and of the game's start.
struct Options {
  hosts::audio::SoundOptions sound;
  hosts::window::WindowOptions window;
  hosts::terminal::TerminalOptions terminal;
  flow::StartOptions start;
  replay::ReplayOptions replay;
};

// What the program does after reading its command line.
enum class Action {
  kPlay,     // start the game with the options
  kHelp,     // print UsageText() and exit
  kVersion,  // print VersionText() and exit
  kRefuse,   // say why in one line and exit with status 2
};

struct CommandLine {
  Action action = Action::kPlay;
  Options options;
  std::string error;  // kRefuse: why, one line without control characters
};

// Reads the options (argv[1] on) as GNU programs do: "--help" (or "-h") and "--version"
// answer at once; an option that takes a value takes it as "--name=value" or as the next
// word unless that word starts with "-"; "--" ends the options, and as the game takes no
// other arguments, anything after it is refused too. --scale needs --window.
CommandLine ReadCommandLine(int argc, const char* const* argv);

// The text of --help, every line within 79 columns.
std::string UsageText();
// The text of --version: "tarvo VERSION" and the licence.
std::string VersionText();

// Writes an answer (the help, the version) to `out` and makes sure it arrived: 0, or 1
// after telling the standard error "tarvo: cannot write to the standard output: <reason>"
// (a full device, a closed pipe).
int PrintAnswer(std::FILE* out, const std::string& text);

}  // namespace command_line
