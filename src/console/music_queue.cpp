// SPDX-License-Identifier: MIT
#include "console/music_queue.h"

#include <algorithm>

namespace console {

void MusicQueue::Forget(Nanos now) {
  while (!entries_.empty() && entries_.front().End() <= now) entries_.pop_front();
}

int MusicQueue::Waiting(Nanos now) {
  Forget(now);
  // Every entry but a head that has started is waiting; only the head can have started.
  const auto count = static_cast<int>(entries_.size());
  if (count > 0 && entries_.front().Start() <= now) return count - 1;
  return count;
}

bool MusicQueue::PlayedOut(Nanos now) {
  Forget(now);
  return entries_.empty();
}

std::optional<Nanos> MusicQueue::NextTake(Nanos now) {
  if (Waiting(now) == 0) return std::nullopt;
  const ScheduledEntry& head = entries_.front();
  return head.Start() <= now ? head.End() : head.Start();
}

std::optional<Nanos> MusicQueue::PlayedOutAt(Nanos now) {
  Forget(now);
  if (entries_.empty()) return std::nullopt;
  return entries_.back().End();
}

ScheduledEntry MusicQueue::Push(const MusicEntry& entry, Nanos now) {
  Forget(now);
  if (entries_.empty() && (!last_end_ || now > *last_end_ + kJoinTolerance)) {
    // The loudspeaker was silent: a new run starts now.
    run_start_ = now;
    run_ticks_ = 0;
  }
  ScheduledEntry scheduled{entry, run_start_, run_ticks_};
  run_ticks_ += entry.ticks;
  last_end_ = scheduled.End();
  entries_.push_back(scheduled);
  return scheduled;
}

void MusicQueue::Clear() {
  entries_.clear();
  last_end_.reset();  // the next entry starts a new run, whenever it comes
}

std::vector<ScheduledEntry> MusicQueue::Entries(Nanos now) {
  Forget(now);
  return {entries_.begin(), entries_.end()};
}

}  // namespace console
