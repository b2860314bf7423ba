// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include "console/time_source.h"

namespace hosts::audio {

// The game's time (a real TimeSource's: monotonic, 0 at program start) read on the steady
// clock, so that threads other than the game's can read it.
struct GameClock {
  std::chrono::steady_clock::time_point origin;  // the game's time 0

  // Takes the origin from a real time source now (the steady clock less its present time).
  static GameClock Of(const console::TimeSource& time) {
    return {std::chrono::steady_clock::now() -
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(time.Now())};
  }
  console::Nanos Now() const {
    return std::chrono::duration_cast<console::Nanos>(std::chrono::steady_clock::now() - origin);
  }
  std::chrono::steady_clock::time_point Steady(console::Nanos t) const {
    return origin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(t);
  }
};

}  // namespace hosts::audio
