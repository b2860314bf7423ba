// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>

#include "console/time_source.h"

namespace console {

// The music clock that counts every queued duration: 1193182 / 2048 ticks a second (about
// 582.6; one tick about 1.716 ms). Kept as a fraction so that conversions are exact.
inline constexpr std::int64_t kMusicClockHz = 1193182;
inline constexpr std::int64_t kMusicClockDivisor = 2048;

// The longest duration one queue entry can hold, in music-clock ticks.
inline constexpr std::int64_t kLongestEntryTicks = 65535;

// One entry of the music queue: a frequency in Hz (0 = silence) for a number of music-clock
// ticks (at least 1).
struct MusicEntry {
  int frequency = 0;
  int ticks = 0;
  friend bool operator==(const MusicEntry&, const MusicEntry&) = default;
};

// floor(ticks x multiplier x 2048 / 1193182) without overflow for any tick count a run of
// the game can reach: the whole seconds and the remainder are scaled apart.
inline std::int64_t ScaleMusicTicks(std::int64_t ticks, std::int64_t multiplier) {
  const std::int64_t whole = ticks / kMusicClockHz;  // whole multiples of 2048 s
  const std::int64_t rest = ticks % kMusicClockHz;
  return whole * kMusicClockDivisor * multiplier +
         rest * kMusicClockDivisor * multiplier / kMusicClockHz;
}

// The moment `ticks` music-clock ticks after a start, rounded up to the next nanosecond so
// that a wait until then never ends before the ticks are over.
inline Nanos MusicTicksToNanos(std::int64_t ticks) {
  const std::int64_t floor_ns = ScaleMusicTicks(ticks, 1'000'000'000);
  const bool exact =
      (ticks % kMusicClockHz) * kMusicClockDivisor * 1'000'000'000 % kMusicClockHz == 0;
  return Nanos(exact ? floor_ns : floor_ns + 1);
}

// An entry as it is scheduled: entries that follow each other without a pause form a run,
// and every time in a run is counted from the run's start in whole ticks, so a long tune
// never drifts against the music clock.
struct ScheduledEntry {
  MusicEntry entry;
  Nanos run_start{0};          // when the run this entry belongs to began
  std::int64_t run_ticks = 0;  // ticks of the run before this entry
  Nanos Start() const { return run_start + MusicTicksToNanos(run_ticks); }
  Nanos End() const { return run_start + MusicTicksToNanos(run_ticks + entry.ticks); }
};

}  // namespace console
