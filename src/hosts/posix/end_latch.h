// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace console {

// A real host's request to end (a signal, a closed window, a terminal gone), thrown as
// EndRequest at the host's next step: only the first request counts, it is thrown once, and
// once it was thrown later requests change nothing, so the game's end path runs undisturbed.
class EndLatch {
 public:
  // Notes a request with its signal number (0 where no signal asked: a closed window).
  void Request(int signal_number);
  // A request waits to be thrown.
  bool Pending() const { return pending_.has_value(); }
  // The request was thrown: the game is on its way out.
  bool Thrown() const { return thrown_; }
  // Throws EndRequest when a request waits; does nothing otherwise.
  void ThrowIfPending();

 private:
  std::optional<int> pending_;
  bool thrown_ = false;
};

}  // namespace console
