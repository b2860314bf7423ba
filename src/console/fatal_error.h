// SPDX-License-Identifier: MIT
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace console {

// A request the console refuses (a position off the screen, a broken music string, a file
// that cannot be written): the program stops with this message once the terminal is restored.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& message) : std::runtime_error(message) {}
};

// A platform operation that failed: a file that cannot be written, read back or deleted, or
// a command interpreter that cannot be started. Unlike a refused request it is no fault of
// the game's, so a caller that can go on without it (Help) may catch it; uncaught, it stops
// the program like any FatalError.
class PlatformError : public FatalError {
 public:
  explicit PlatformError(const std::string& message) : FatalError(message) {}
};

// A value as a refusal names it: whole values without a point ("12"), others without
// trailing zeros ("0.1").
std::string ValueText(double value);

// Throws FatalError with "operation: detail".
[[noreturn]] void Refuse(std::string_view operation, std::string_view detail);

// The player or the system asked the program to end (Ctrl+C, SIGTERM, SIGHUP): raised at the
// next event check so that the game leaves through the same end path as a normal end.
class EndRequest : public std::exception {
 public:
  explicit EndRequest(int signal_number) : signal_(signal_number) {}
  int Signal() const { return signal_; }
  const char* what() const noexcept override { return "end requested"; }

 private:
  int signal_;
};

}  // namespace console
