// SPDX-License-Identifier: MIT
#include "command_line/command_line.h"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "about.h"

namespace command_line {
namespace {

// Turns the program's arguments into one CommandLine value and produces the texts and the exit
// status for the options that only print. ReadCommandLine walks the words from left to right,
// offers each to the window, sound, terminal and replay option readers in turn, and handles the
// remaining words itself. Its first problem ends the reading through Refused. Rules that join two
// options wait until all words are read.
constexpr const char* kUsageStart =
    "Usage: tarvo [OPTION]...\n"
    "Tarvolenquistramonde v(1.0): find the computer's four different digits.\n"
    "After each guess, \"+n\" counts the digits in their place and \"-n\" the digits\n"
    "that stand elsewhere in the secret; \"0\" means none of them.\n"
    "\n"
    "Keys on the board: F1 Help, F2 Pause, F3 Snitch the number, F4 Reset, Esc Quit.\n"
    "Where the terminal or the desktop keeps the function keys for itself, Shift+F1\n"
    "to Shift+F4, or Alt+1 to Alt+4, are F1 to F4.\n"
    "The game needs a terminal of at least 80 x 25, or a window with --window.\n"
    "\n"
    "  --intro            show the title screen, even if it was shown since the\n"
    "                     machine started\n";

constexpr const char* kUsageEnd =
    "  --help             show this help and exit\n"
    "  --version          show the version and the licence and exit\n"
    "  --                 end the options\n"
    "\n"
    "A value follows its option as --wav=FILE or --wav FILE; a FILE whose name\n"
    "starts with \"-\" is given with \"=\". A FILE must be a regular file: a new one,\n"
    "or one to write over.\n";

// The message as one line: a control character of an argument quoted in it shows as '?'.
std::string OneLine(std::string text) {
  for (char& c : text) {
    // Without the cast, bytes from 0x80 up are negative where char is signed, and UTF-8 letters in
    // a file name would turn into '?'.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  }
  return text;
}

CommandLine Refused(const std::string& why) {
  // Starts from a fresh CommandLine, so options read before the mistake are dropped.
  CommandLine refused;
  refused.action = Action::kRefuse;
  refused.error = OneLine(why);
  return refused;
}

}  // namespace

CommandLine ReadCommandLine(int argc, const char* const* argv) {
  CommandLine line;
  Options& options = line.options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") {
      // A "--" in last place is accepted and still goes on to the checks after the loop.
      if (i + 1 < argc) return Refused(std::string("unexpected argument '") + argv[i + 1] + "'");
      break;
    }
    // Each reader answers in three ways: nothing when the word is not its own, an empty string
    // when it took the option, or the reason for a refusal. The loop steps one word at a time, so
    // a reader that takes its value from the next word has to move i past it.
    if (const auto taken = hosts::window::TakeWindowOption(argc, argv, i, options.window)) {
      if (taken->empty()) continue;
      return Refused(*taken);
    }
    if (const auto taken = hosts::audio::TakeSoundOption(argc, argv, i, options.sound)) {
      if (taken->empty()) continue;
      return Refused(*taken);
    }
    if (const auto taken = hosts::terminal::TakeTerminalOption(argc, argv, i, options.terminal)) {
      if (taken->empty()) continue;
      return Refused(*taken);
    }
    if (const auto taken = replay::TakeReplayOption(argc, argv, i, options.replay)) {
      if (taken->empty()) continue;
      return Refused(*taken);
    }
    if (arg == "--intro") {
      options.start.intro_now = true;
    } else if (arg == "--help" || arg == "-h") {
      line.action = Action::kHelp;
      // Returns at once, so "--help --bogus" shows the help while "--bogus --help" is refused.
      return line;
    } else if (arg == "--version") {
      line.action = Action::kVersion;
      return line;
    } else if (arg.starts_with("-")) {
      return Refused("unknown option '" + std::string(arg) + "'");
    } else {
      return Refused("unexpected argument '" + std::string(arg) + "'");
    }
  }
  // Checked after the loop so that the order of the two options does not matter.
  if (options.window.scale_given && !options.window.window) {
    return Refused("--scale applies to the window only: add --window");
  }
  if (options.replay.speed_given && options.replay.replay_file.empty()) {
    return Refused("--replay-speed applies to a replay only: add --replay FILE");
  }
  if (options.replay.run_viewer && options.replay.replay_file.empty()) {
    return Refused("--replay-viewer applies to a replay only: add --replay FILE");
  }
  return line;
}

std::string UsageText() {
  return std::string(kUsageStart) + hosts::window::kWindowUsage + hosts::audio::kSoundUsage +
         hosts::terminal::kTerminalUsage + replay::kReplayUsage + kUsageEnd;
}

std::string VersionText() {
  return std::string("tarvo ") + about::kVersion + "\n" + about::kCopyrightLines;
}

int PrintAnswer(std::FILE* out, const std::string& text) {
  errno = 0;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  // Buffered text may fail only here, as on a full device.
  const bool flushed = std::fflush(out) == 0;
  if (written && flushed && std::ferror(out) == 0) return 0;
  // strerror(0) would report no error, so a failure that left errno at zero is shown as EIO.
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "tarvo: cannot write to the standard output: %s\n", std::strerror(error));
  return 1;
}

}  // namespace command_line
