// SPDX-License-Identifier: MIT
#include "hosts/audio/stream_player.h"

#include <algorithm>
#include <chrono>

#include "hosts/audio/sample_clock.h"

namespace hosts::audio {

namespace {

console::Nanos SteadyNow() {
  return std::chrono::duration_cast<console::Nanos>(
      std::chrono::steady_clock::now().time_since_epoch());
}

// floor(span x rate / 1 s) for a span of either sign.
std::int64_t SpanToSamples(console::Nanos span, int rate) {
  const std::int64_t ns = span.count();
  if (ns >= 0) return NanosToSamples(span, rate);
  const std::int64_t back = NanosToSamples(-span, rate);
  // Rounded down: a span that is not a whole number of samples lies one further back.
  const bool whole = (-ns) % 1'000'000'000 * rate % 1'000'000'000 == 0;
  return whole ? -back : -back - 1;
}

// The lead of requests before any was measured.
constexpr console::Nanos kUnknownLead = std::chrono::hours(1);

console::Nanos SamplesToSpan(std::int64_t samples, int rate) {
  return console::Nanos(samples / rate * 1'000'000'000 + samples % rate * 1'000'000'000 / rate);
}

}  // namespace

StreamPlayer::StreamPlayer(int sample_rate, SquareWave::Shape shape, float amplitude, Clock clock)
    : clock_(clock ? std::move(clock) : Clock(&SteadyNow)),
      rate_(sample_rate),
      wave_(sample_rate, shape, amplitude),
      in_session_(true) {}

void StreamPlayer::Queued(const console::ScheduledEntry& entry) {
  const console::Nanos now = clock_();
  const std::lock_guard<std::mutex> lock(mutex_);
  // Without a device nothing takes the entries off: let them pass as their time does.
  if (!in_session_) DropEnded(now);
  if (entries_.size() >= kMostWaiting) {
    entries_.pop_front();
    head_placed_ = false;
  }
  entries_.push_back(entry);
  sound_end_ = entry.End();
}

void StreamPlayer::Silenced(console::Nanos at) {
  const std::lock_guard<std::mutex> lock(mutex_);
  entries_.clear();
  head_placed_ = false;
  run_valid_ = false;
  sound_end_ = at;
}

void StreamPlayer::BeginSession() {
  const console::Nanos now = clock_();
  const std::lock_guard<std::mutex> lock(mutex_);
  DropEnded(now);
  in_session_ = true;
  aligned_ = false;
  head_placed_ = false;
  run_valid_ = false;
  wave_.Reset();
}

void StreamPlayer::EndSession() {
  const std::lock_guard<std::mutex> lock(mutex_);
  in_session_ = false;
  aligned_ = false;
}

std::int64_t StreamPlayer::Rendered() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return cursor_;
}

std::optional<console::Nanos> StreamPlayer::SoundEnd() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return sound_end_;
}

bool StreamPlayer::Idle() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return entries_.empty();
}

std::optional<console::Nanos> StreamPlayer::LastRequest() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return last_request_;
}

void StreamPlayer::AllowForSettling(Settling settling) {
  const std::lock_guard<std::mutex> lock(mutex_);
  settling_ = settling;
}

int StreamPlayer::Dropouts() {
  const std::lock_guard<std::mutex> lock(mutex_);
  return dropouts_;
}

void StreamPlayer::DropEnded(console::Nanos now) {
  while (!entries_.empty() && entries_.front().End() <= now) {
    entries_.pop_front();
    head_placed_ = false;
  }
}

std::int64_t StreamPlayer::SampleAt(console::Nanos t) const {
  return line_sample_ + SpanToSamples(t - line_time_, rate_);
}

console::Nanos StreamPlayer::TimeAt(std::int64_t sample) const {
  return line_time_ + SamplesToSpan(sample - line_sample_, rate_);
}

void StreamPlayer::MoveLine(console::Nanos by) {
  line_time_ += by;
  earliest_ -= by;
  earliest_before_ -= by;
  // What is placed but not yet heard is placed again on the new line.
  if (!sounded_ && head_placed_ && cursor_ < head_start_) {
    head_placed_ = false;
    run_valid_ = false;
  }
}

bool StreamPlayer::Align(console::Nanos now, std::size_t count) {
  const auto samples = static_cast<std::int64_t>(count);
  const console::Nanos period = SamplesToSpan(samples, rate_);
  if (!aligned_) {
    // The session's first buffer, asked for as the device starts, says little about the
    // pace to come (a server may ask for the next one tens of milliseconds later): it holds
    // what sounded a buffer before one delay ago, and is left silent, so that whatever is
    // to sound (a sound queued just before the device opened, the rest of a tune) is placed
    // by the next request, which does set the pace.
    aligned_ = true;
    sounded_ = false;
    // Until the pace is known the line allows for requests that come up to the settling
    // allowance earlier than the first ones did (a server that asks in whole cycles of its
    // own, or filled its buffer in a burst as the stream started): a sound is then a little
    // late rather than early, and is brought to its place when the settling ends.
    settles_ = settling_.allowance > console::Nanos(0) && !settling_.after_a_burst_only;
    delay_ = period + kJitterMargin + (settles_ ? settling_.allowance : console::Nanos(0));
    first_request_ = now;
    line_time_ = now - delay_ - period;
    line_sample_ = cursor_;
    earliest_ = earliest_before_ = kUnknownLead;
    buffers_ = 0;
    recent_least_ = kUnknownLead;
    recent_buffers_ = 0;
    heard_recently_ = false;
    return true;
  }
  // How long before its time on the line this buffer is asked for. The device asks at its
  // own steady pace, but the first requests of a session and the moment each request
  // reaches this thread jitter; what counts is the earliest request of the last second or
  // so, which must still come a whole buffer before the time it holds.
  if (buffers_ == 0 && !settles_ && settling_.allowance > console::Nanos(0) &&
      now - first_request_ < period / 5) {
    // The stream started with a burst of requests, the second at once after the first
    // (pipewire-pulse: 0.1 ms; PulseAudio's come about 3 ms apart and need no allowance).
    settles_ = true;
    delay_ += settling_.allowance;
  }
  const console::Nanos ahead = now - TimeAt(cursor_);
  earliest_ = std::min(earliest_, ahead);
  if (++buffers_ % kWindowBuffers == 0) {
    earliest_before_ = earliest_;
    earliest_ = ahead;
  }
  if (buffers_ == kSettleBuffers) delay_ = period + kJitterMargin;  // the pace is known
  const console::Nanos least = std::min(earliest_, earliest_before_);
  if (!sounded_) {
    // Nothing heard yet in this session: the line may follow the device freely.
    if (least != delay_) MoveLine(least - delay_);
    return false;
  }
  FollowSlip(ahead);
  // Apart from a slip, once something was heard the line moves only while silent, and only
  // when the device asks so early that a sound queued at its start would come late, or so
  // late that the sound lags more than it must; so a silence keeps its length.
  if (entries_.empty() && (least < period || least > delay_ + kRealign)) {
    MoveLine(least - delay_);
  }
  return false;
}

void StreamPlayer::FollowSlip(console::Nanos ahead) {
  recent_least_ = std::min(recent_least_, ahead);
  if (++recent_buffers_ < kSlipBuffers) return;
  const console::Nanos late = recent_least_ - delay_;
  const bool heard = heard_recently_;
  recent_least_ = kUnknownLead;
  recent_buffers_ = 0;
  heard_recently_ = false;
  if (late <= kSlipTolerance) return;
  // Every request of the window came late: the device plays each sample later than the line
  // says by `late`. The line follows it, so that the next run starts in its place; the run
  // sounding now keeps its samples and catches up in its next rests (Place).
  // On a device that settles, the first windows of a session see its pace found, which is
  // no dropout.
  const bool settled = !settles_ || buffers_ > kSettleBuffers + 2 * kSlipBuffers;
  if (heard && late >= kDropout && settled) ++dropouts_;
  line_time_ += late;
  if (head_placed_ && cursor_ < head_start_ && entries_.front().run_ticks == 0) {
    // A run placed but not begun yet: placed again on the new line.
    head_placed_ = false;
    run_valid_ = false;
  } else if (run_valid_) {
    mend_ += SpanToSamples(late, rate_);  // what the sounding run has to make up
  }
  // The windows measured against the old line would pull it back at the next silence.
  earliest_ = earliest_before_ = delay_;
}

bool StreamPlayer::Place(const console::ScheduledEntry& head) {
  const bool same_run = run_valid_ && head.run_start == run_id_;
  if (!same_run) {
    // A run starts where the line puts its start.
    run_valid_ = true;
    run_id_ = head.run_start;
    run_origin_ = SampleAt(head.run_start);
    mend_ = 0;
    joined_run_ = head.run_ticks != 0;
  } else if (head.entry.frequency == 0 && mend_ > 0) {
    // A rest in a run that lags behind a dropout: the rest is shortened, by at most half
    // its length so that the notes around it stay apart, and the notes after it are in
    // their places again (after a few rests, where one is not enough).
    const std::int64_t rest = TicksToSamples(head.run_ticks + head.entry.ticks, rate_) -
                              TicksToSamples(head.run_ticks, rate_);
    const std::int64_t made_up = std::min(mend_, rest / 2);
    run_origin_ -= made_up;
    mend_ -= made_up;
    head_start_ = std::max(cursor_, run_origin_ + TicksToSamples(head.run_ticks, rate_));
    head_end_ = std::max(head_start_,
                         run_origin_ + TicksToSamples(head.run_ticks + head.entry.ticks, rate_));
    head_placed_ = true;
    return true;
  }
  head_start_ = run_origin_ + TicksToSamples(head.run_ticks, rate_);
  if (head_start_ < cursor_ && joined_run_) {
    // A tone in the middle of a run that sounded before this session (the device went away
    // and came back): its place has passed, so it is left out whole rather than heard cut
    // or late; the tones after it keep their places.
    return false;
  }
  if (head_start_ < cursor_) {
    // It came after the device had played past its place: it sounds in full from here, and
    // the rest of its run follows it.
    run_origin_ += cursor_ - head_start_;
    head_start_ = cursor_;
  }
  head_end_ = run_origin_ + TicksToSamples(head.run_ticks + head.entry.ticks, rate_);
  head_placed_ = true;
  return true;
}

void StreamPlayer::Render(float* out, std::size_t count) {
  const console::Nanos now = clock_();
  const std::lock_guard<std::mutex> lock(mutex_);
  last_request_ = now;
  const std::int64_t buffer_start = cursor_;
  const std::int64_t buffer_end = cursor_ + static_cast<std::int64_t>(count);
  if (Align(now, count)) {
    wave_.Render(0, out, count);
    cursor_ = buffer_end;
    return;
  }
  while (cursor_ < buffer_end) {
    float* at = out + (cursor_ - buffer_start);
    if (entries_.empty()) {
      wave_.Render(0, at, static_cast<std::size_t>(buffer_end - cursor_));
      cursor_ = buffer_end;
      break;
    }
    if (!head_placed_ && !Place(entries_.front())) {
      entries_.pop_front();
      continue;
    }
    if (cursor_ < head_start_) {  // the silence before a run placed later
      const std::int64_t n = std::min(head_start_, buffer_end) - cursor_;
      wave_.Render(0, at, static_cast<std::size_t>(n));
      cursor_ += n;
      continue;
    }
    const std::int64_t n = std::max<std::int64_t>(std::min(head_end_, buffer_end) - cursor_, 0);
    wave_.Render(entries_.front().entry.frequency, at, static_cast<std::size_t>(n));
    if (n > 0 && entries_.front().entry.frequency != 0) sounded_ = heard_recently_ = true;
    cursor_ += n;
    if (cursor_ >= head_end_) {
      entries_.pop_front();
      head_placed_ = false;
    }
  }
}

}  // namespace hosts::audio
