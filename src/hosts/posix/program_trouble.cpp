// SPDX-License-Identifier: MIT
#include "hosts/posix/program_trouble.h"

#include <cerrno>
#include <cstring>

namespace console {
namespace {

constexpr int kNotFound = 127;  // a shell's status for a command it cannot find

// Words are joined by single spaces and not quoted: {"less", "a b"} reads less a b, while {"sh",
// "-c", "less x"} gives just less x.
std::string CommandOf(const std::vector<std::string>& argv) {
  if (argv.size() == 3 && (argv[1] == "-c" || argv[1] == "/C")) return argv[2];
  std::string words;
  for (const std::string& word : argv) words += (words.empty() ? "" : " ") + word;
  return words;
}

}  // namespace

std::optional<std::string> ProgramTrouble(const std::vector<std::string>& argv,
                                          const ProgramEnd& end,
                                          const std::optional<std::string>& path) {
  // Checked before the status, since a program ended by the game's own SIGTERM or SIGKILL would
  // otherwise be told as a failure.
  if (end.asked_to_end) return std::nullopt;
  const std::string program = argv.empty() ? std::string() : argv[0];
  std::string reason;
  if (!end.started) {
    reason = "cannot start " + program + ": " + std::strerror(end.start_error);
  } else if (end.exited && end.exit_status == 0) {
    return std::nullopt;
  } else if (!end.last_error_line.empty()) {
    // The program's own words go before its status or signal, which say less.
    reason = end.last_error_line;
  } else if (end.exited) {
    reason = program + " ended with status " + std::to_string(end.exit_status);
  } else {
    reason = program + " was ended by signal " + std::to_string(end.end_signal) + " (" +
             strsignal(end.end_signal) + ")";
  }
  // An interpreter that starts but cannot find the command ends with 127 and no start error, so
  // both ways of not being found are tested.
  const bool not_found =
      !end.started ? end.start_error == ENOENT : end.exited && end.exit_status == kNotFound;
  if (not_found && (!path || path->empty())) reason += " (PATH is not set)";
  return "the command \"" + CommandOf(argv) + "\" failed: " + reason;
}

}  // namespace console
