// SPDX-License-Identifier: MIT
#pragma once

#include "console/music_entry.h"

namespace console {

// Something that renders what the loudspeaker plays: the sound device, the WAV recorder.
// The loudspeaker's schedule is the timing; a sink only turns it into samples. Both calls
// come on the game's thread; a sink that plays on another thread guards its own data.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // An entry was queued with this schedule (times on the game's TimeSource).
  virtual void Queued(const ScheduledEntry& entry) = 0;
  // All sound stopped at `at` and every queued entry was dropped.
  virtual void Silenced(Nanos at) = 0;
};

}  // namespace console
