// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "console/music_entry.h"

namespace console {

// The music queue as a schedule against the monotonic time of the game's TimeSource. An
// entry queued into a silent queue starts at once; one queued behind others starts when
// the one before it ends. The sound driver takes an entry off the queue when it starts to
// sound it: the queue holds at most 38 entries waiting to be taken, besides the one
// sounding. Finished entries are forgotten lazily, whenever the queue is asked at a time.
// Only the game's thread uses it; outputs get each entry as it is queued (SoundSink).
class MusicQueue {
 public:
  static constexpr int kCapacity = 38;
  // An entry queued this little after the last one ended still follows it without a gap:
  // a game that queues each tone when the one before has played (the sweeps) wakes a
  // little late, and the tones are meant back to back.
  static constexpr Nanos kJoinTolerance = std::chrono::milliseconds(1);

  // Entries not yet taken by the driver at `now` (0 to 38).
  int Waiting(Nanos now);
  bool Full(Nanos now) { return Waiting(now) >= kCapacity; }
  // True when nothing sounds or waits at `now`: the queue has played out.
  bool PlayedOut(Nanos now);
  // When the driver takes the next waiting entry (the end of the one sounding); nullopt
  // when none waits at `now`.
  std::optional<Nanos> NextTake(Nanos now);
  // When everything queued has played out; nullopt when it already has at `now`.
  std::optional<Nanos> PlayedOutAt(Nanos now);

  // Queues an entry at `now` (the queue must not be full) and returns its schedule. An entry
  // queued at most kJoinTolerance after the last one ended continues that run without a gap
  // (so it starts as that one ends, a moment before `now`); otherwise, into a silent queue,
  // it starts a new run at `now`.
  ScheduledEntry Push(const MusicEntry& entry, Nanos now);

  // Drops every entry, the one sounding too.
  void Clear();

  // The entries sounding or waiting at `now`, oldest first.
  std::vector<ScheduledEntry> Entries(Nanos now);

 private:
  void Forget(Nanos now);  // drops entries that ended by `now`

  std::deque<ScheduledEntry> entries_;
  // The run that the last queued entry belongs to, and its end.
  Nanos run_start_{0};
  std::int64_t run_ticks_ = 0;
  std::optional<Nanos> last_end_;
};

}  // namespace console
