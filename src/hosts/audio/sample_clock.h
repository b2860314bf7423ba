// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "console/music_entry.h"

namespace hosts::audio {

// Whole samples at `rate` per second in `ticks` music-clock ticks, rounded down. Every
// sample position in a run is computed from the run's start this way, so the rounding never
// adds up: a run's samples stay within one sample of the music clock however long it plays.
inline std::int64_t TicksToSamples(std::int64_t ticks, int rate) {
  return console::ScaleMusicTicks(ticks, rate);
}

// The sample at `rate` per second that is playing at monotonic time `t` (0 at program start).
inline std::int64_t NanosToSamples(console::Nanos t, int rate) {
  const std::int64_t ns = t.count() < 0 ? 0 : t.count();
  return ns / 1'000'000'000 * rate + ns % 1'000'000'000 * rate / 1'000'000'000;
}

}  // namespace hosts::audio
