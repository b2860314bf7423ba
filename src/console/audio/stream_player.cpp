/*
 * Turns queued entries into a continuous stream of samples, with silence while the queue is empty.
 * Render holds the mutex for a whole buffer, so Queued and Silenced act between buffers. It fixes
 * the head entry's end once, on the count kept in cursor_, so a long entry continues in the next
 * call.
 */
#include "console/audio/stream_player.h"

#include <algorithm>

#include "console/audio/sample_clock.h"

namespace console::audio {

StreamPlayer::StreamPlayer(int sample_rate, SquareWave::Shape shape, float amplitude)
    : rate_(sample_rate), wave_(sample_rate, shape, amplitude) {}

void StreamPlayer::Queued(const ScheduledEntry& entry) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() >= kMostWaiting) {
    entries_.pop_front();
    // With the old origin the new head would also fill the time left by the dropped entry.
    head_placed_ = false;
    origin_valid_ = false;
  }
  entries_.push_back(entry);
}

void StreamPlayer::Silenced(Nanos) {
  const std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  head_placed_ = false;
  origin_valid_ = false;
}

std::int64_t StreamPlayer::Rendered() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return cursor_;
}

void StreamPlayer::Render(float* out, std::size_t count) {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::size_t done = 0;
  while (done < count) {
    if (entries_.empty()) {
      wave_.Render(0, out + done, count - done);
      cursor_ += static_cast<std::int64_t>(count - done);
      return;
    }
    const ScheduledEntry& head = entries_.front();
    if (!head_placed_) {
      if (!origin_valid_ || head.run_start != origin_run_) {
        // A new run: it starts here and now.
        origin_valid_ = true;
        origin_run_ = head.run_start;
        // Taking off the head's offset puts its start at cursor_ even in mid-run: cursor 5000,
        // offset 480 samples, origin 4520.
        origin_sample_ = cursor_ - TicksToSamples(head.run_ticks, rate_);
      }
      head_end_ = origin_sample_ + TicksToSamples(head.run_ticks + head.entry.ticks, rate_);
      head_placed_ = true;
    }
    // An entry that rounds to no samples gives 0 here and is popped below, so the loop moves on.
    const auto n = static_cast<std::size_t>(
        std::clamp<std::int64_t>(head_end_ - cursor_, 0, static_cast<std::int64_t>(count - done)));
    wave_.Render(head.entry.frequency, out + done, n);
    done += n;
    cursor_ += static_cast<std::int64_t>(n);
    if (cursor_ >= head_end_) {
      entries_.pop_front();
      head_placed_ = false;
    }
  }
}

}  // namespace console::audio
