// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "console/sound_sink.h"
#include "hosts/audio/square_wave.h"

namespace hosts::audio {

// Plays the loudspeaker's entries on a live audio device, each at the time its schedule
// gives it. The game's thread hands entries over as they are queued; the device's thread
// renders them. Within a device session (from opening the device to closing it) the game's
// time maps to the device's samples by one fixed line, drawn at the session's first buffer:
// a buffer asked for at time T holds the sound of time T - Delay() onwards. So a run placed
// by its start keeps its distance from the runs before it to the sample, and every length
// in a run is counted in samples from the run's start, so a tune never drifts against the
// music clock. An entry that comes after its place was played (the game fell behind) sounds
// in full at once and its run follows it. While nothing sounds, the line follows the pace at
// which the device really asks (when that has moved by more than kRealign), so that a device
// that stalled or runs at a slightly other rate keeps a steady delay. A dropout (the device
// ran dry and asks later from then on) is mended rather than carried: the line follows the
// device at once, the run that was playing keeps its pace and makes up the time in its next
// rests (each shortened by at most half), and the next run starts at its place again.
class StreamPlayer final : public console::SoundSink {
 public:
  using Clock = std::function<console::Nanos()>;  // the game's time; callable from both threads

  // How much earlier than its steady pace the device may ask for a buffer without a run that
  // starts as it is queued falling behind it. The delay from the game's time to the buffer
  // is one buffer period and this.
  static constexpr console::Nanos kJitterMargin = std::chrono::milliseconds(4);
  // How much later than one delay the device may ask before the line is drawn again (only
  // while silent, so that a silence keeps its length).
  static constexpr console::Nanos kRealign = std::chrono::milliseconds(6);
  // The earliest request is looked for over windows of this many buffers.
  static constexpr std::int64_t kWindowBuffers = 64;
  // A device whose every request over this many buffers came later than one delay by more
  // than kSlipTolerance has slipped (it ran dry, or its clock is slow): the line follows it.
  static constexpr std::int64_t kSlipBuffers = 8;
  static constexpr console::Nanos kSlipTolerance = std::chrono::milliseconds(1);
  // A session's first buffers, while its pace settles.
  static constexpr std::int64_t kSettleBuffers = 2 * kSlipBuffers;
  // A slip of at least this much at once is a dropout, heard as a gap; less is drift.
  static constexpr console::Nanos kDropout = std::chrono::milliseconds(2);

  // `clock` defaults to the steady clock.
  StreamPlayer(int sample_rate, SquareWave::Shape shape, float amplitude, Clock clock = {});

  // Game's thread.
  void Queued(const console::ScheduledEntry& entry) override;
  void Silenced(console::Nanos at) override;

  // A device session begins (before the device is opened): entries that have ended by now
  // are dropped, and the first buffer draws the line afresh.
  void BeginSession();
  // The device was closed: until the next session, entries are dropped as they end.
  void EndSession();

  // A device whose first requests of a session may come up to `allowance` later than its
  // steady pace (a sound server that asks in cycles of its own, or fills its buffer in a
  // burst as a stream starts): for a session's first kSettleBuffers the line allows for
  // that, so that a sound is a little late rather than early until the pace is known, and
  // then comes to its place. In every session, or (`after_a_burst_only`) only in one whose
  // second request comes within a fifth of a buffer of its first. None by default.
  struct Settling {
    console::Nanos allowance{0};
    bool after_a_burst_only = false;
  };
  void AllowForSettling(Settling settling);

  // Device's thread: the whole of one device buffer, `count` samples, -1 to 1.
  void Render(float* out, std::size_t count);

  // Samples rendered so far.
  std::int64_t Rendered();
  // The game's time when the last queued entry ends (or the last silencing); nullopt before
  // anything was queued.
  std::optional<console::Nanos> SoundEnd();
  // Nothing waits or sounds: every queued entry has been rendered or dropped.
  bool Idle();
  // The game's time of the last buffer asked for; nullopt before the first.
  std::optional<console::Nanos> LastRequest();
  // Dropouts heard so far (a slip of kDropout or more while something sounded).
  int Dropouts();

 private:
  // More entries than this waiting means the device has stalled; the oldest go.
  static constexpr std::size_t kMostWaiting = 4096;

  void DropEnded(console::Nanos now);                // entries that ended by `now`
  std::int64_t SampleAt(console::Nanos t) const;     // on the line
  console::Nanos TimeAt(std::int64_t sample) const;  // on the line
  void MoveLine(console::Nanos by);                  // the line's times later by `by`
  // At each buffer, before rendering it; true for a session's first, which stays silent.
  bool Align(console::Nanos now, std::size_t count);
  void FollowSlip(console::Nanos ahead);  // a device that asks later for good
  // False when the head must not sound at all: a tone of a run that was sounding before
  // this session began, whose place has passed.
  bool Place(const console::ScheduledEntry& head);

  Clock clock_;
  std::mutex mutex_;  // guards everything below
  int rate_;
  SquareWave wave_;
  std::deque<console::ScheduledEntry> entries_;
  std::optional<console::Nanos> sound_end_;
  std::int64_t cursor_ = 0;  // samples rendered
  bool in_session_ = false;
  bool aligned_ = false;         // the line is drawn for this session
  console::Nanos line_time_{0};  // the game's time at sample line_sample_
  std::int64_t line_sample_ = 0;
  console::Nanos delay_{0};            // from the game's time to the buffer that holds it
  console::Nanos earliest_{0};         // the least lead of a request over its time, this window
  console::Nanos earliest_before_{0};  // and the window before
  std::int64_t buffers_ = 0;           // buffers asked for this session
  bool sounded_ = false;               // something was heard this session
  console::Nanos recent_least_{0};     // the least lead over the present slip window
  std::int64_t recent_buffers_ = 0;    // buffers in it
  bool heard_recently_ = false;        // something sounded in it
  int dropouts_ = 0;
  Settling settling_;
  console::Nanos first_request_{0};  // this session's
  bool settles_ = false;             // this session allows for settling
  std::optional<console::Nanos> last_request_;
  std::int64_t mend_ = 0;     // samples the sounding run lags behind the line
  bool head_placed_ = false;  // the head entry's samples are known
  std::int64_t head_start_ = 0;
  std::int64_t head_end_ = 0;
  bool run_valid_ = false;  // the run being played, its start in samples and its lateness
  console::Nanos run_id_{0};
  std::int64_t run_origin_ = 0;
  bool joined_run_ = false;  // the run was sounding before this session began
};

}  // namespace hosts::audio
