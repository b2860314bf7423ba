// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <vector>

#include "console/music_entry.h"
#include "console/sound_sink.h"
#include "console/time_source.h"

namespace console {

// Virtual time for the sound tests: waits jump straight to their deadline and are noted.
class SoundTestClock final : public TimeSource {
 public:
  struct Wait {
    Nanos deadline;
    WaitFor why;
  };

  Nanos Now() const override { return now_; }
  void WaitUntil(Nanos deadline, WaitFor why) override {
    waits_.push_back({deadline, why});
    now_ = std::max(now_, deadline);
  }
  double HostTimeOfDay() const override { return 36000; }

  void Advance(Nanos by) { now_ += by; }
  const std::vector<Wait>& Waits() const { return waits_; }

 private:
  Nanos now_{0};
  std::vector<Wait> waits_;
};

// Keeps everything a loudspeaker hands to its sinks.
class RecordingSink final : public SoundSink {
 public:
  void Queued(const ScheduledEntry& entry) override { queued.push_back(entry); }
  void Silenced(Nanos at) override { silenced.push_back(at); }

  std::vector<MusicEntry> Entries() const {
    std::vector<MusicEntry> out;
    for (const ScheduledEntry& e : queued) out.push_back(e.entry);
    return out;
  }

  std::vector<ScheduledEntry> queued;
  std::vector<Nanos> silenced;
};

// The moment n music-clock ticks after time 0.
inline Nanos TicksFromStart(std::int64_t n) { return MusicTicksToNanos(n); }

}  // namespace console
