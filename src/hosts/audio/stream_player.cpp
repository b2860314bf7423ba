#include "hosts/audio/stream_player.h"

#include <algorithm>
#include <chrono>

#include "hosts/audio/sample_clock.h"

namespace console::audio {

namespace {

Nanos SteadyNow() {
  return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace

StreamPlayer::StreamPlayer(int sample_rate, SquareWave::Shape shape, float amplitude, Clock clock)
    : clock_(clock ? std::move(clock) : Clock(&SteadyNow)),
      rate_(sample_rate),
      wave_(sample_rate, shape, amplitude) {}

void StreamPlayer::Queued(const ScheduledEntry& entry) {
  const Nanos at = clock_();
  const std::lock_guard<std::mutex> lock(mutex_);
  if (entries_.size() >= kMostWaiting) {
    entries_.pop_front();
    head_placed_ = false;
    origin_valid_ = false;
  }
  entries_.push_back({entry, at});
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

void StreamPlayer::Place(const Arrived& head, std::int64_t buffer_start, std::size_t count) {
  const ScheduledEntry& e = head.scheduled;
  // Where in this buffer the entry's time of arrival falls: heard one buffer period after
  // the game queued it, never before what is already played, nor later than one buffer.
  const std::int64_t offset =
      std::min<std::int64_t>(NanosToSamples(head.at + kJitterMargin - last_render_, rate_),
                             static_cast<std::int64_t>(count));
  const std::int64_t by_arrival = std::max(cursor_, buffer_start + offset);
  if (!origin_valid_ || e.run_start != origin_run_) {
    // A new run starts by its arrival.
    origin_valid_ = true;
    origin_run_ = e.run_start;
    origin_sample_ = by_arrival - TicksToSamples(e.run_ticks, rate_);
  }
  head_start_ = origin_sample_ + TicksToSamples(e.run_ticks, rate_);
  if (head_start_ < cursor_) {
    // It came after the device had played past its place in the run: the run goes on from
    // its arrival, and the whole of it sounds.
    origin_sample_ += by_arrival - head_start_;
    head_start_ = by_arrival;
  }
  head_end_ = origin_sample_ + TicksToSamples(e.run_ticks + e.entry.ticks, rate_);
  head_placed_ = true;
}

void StreamPlayer::Render(float* out, std::size_t count) {
  const Nanos now = clock_();
  const Nanos period(static_cast<std::int64_t>(count) * 1'000'000'000 / rate_);
  const std::lock_guard<std::mutex> lock(mutex_);
  if (!rendered_before_) {
    // As if the device had been running: the buffer before this one was asked for one
    // buffer period ago.
    rendered_before_ = true;
    last_render_ = now - period;
  }
  const std::int64_t buffer_start = cursor_;
  const std::int64_t buffer_end = cursor_ + static_cast<std::int64_t>(count);
  while (cursor_ < buffer_end) {
    float* at = out + (cursor_ - buffer_start);
    if (entries_.empty()) {
      wave_.Render(0, at, static_cast<std::size_t>(buffer_end - cursor_));
      cursor_ = buffer_end;
      break;
    }
    if (!head_placed_) Place(entries_.front(), buffer_start, count);
    if (cursor_ < head_start_) {  // the silence before a run placed later in the buffer
      const std::int64_t n = std::min(head_start_, buffer_end) - cursor_;
      wave_.Render(0, at, static_cast<std::size_t>(n));
      cursor_ += n;
      continue;
    }
    const std::int64_t n = std::max<std::int64_t>(std::min(head_end_, buffer_end) - cursor_, 0);
    wave_.Render(entries_.front().scheduled.entry.frequency, at, static_cast<std::size_t>(n));
    cursor_ += n;
    if (cursor_ >= head_end_) {
      entries_.pop_front();
      head_placed_ = false;
    }
  }
  // The device asks at its own steady pace, but the moment a request reaches this thread
  // jitters: follow the pace and let each request pull the estimate only a little, so
  // that the jitter does not open gaps between the sweeps' tones. A device that stalled
  // or asked in a hurry starts the estimate afresh.
  const Nanos expected = last_render_ + period;
  const Nanos error = now - expected;
  last_render_ = (error > 4 * period || error < -4 * period) ? now : expected + error / 16;
}

}  // namespace console::audio
