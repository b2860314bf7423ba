#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>

#include "hosts/audio/square_wave.h"
#include "console/sound_sink.h"

namespace console::audio {

// Plays the loudspeaker's entries on a live audio device. The game's thread hands entries
// over as they are queued; the device's thread renders them, counting every length in
// samples from the start of its run, so a tune never drifts against the music clock.
// A run that begins after a silence is placed in the device's buffer by the time it arrived
// since the previous buffer was asked for, so every run is heard a steady buffer period
// (and a margin for the device's jitter) after it was queued, and runs queued in quick
// succession (the tone sweeps) follow each other as closely as the game queued them; a run
// that comes while another still plays follows it.
class StreamPlayer final : public SoundSink {
 public:
  using Clock = std::function<Nanos()>;  // monotonic, callable from both threads

  // How much earlier than its steady pace the device may ask for a buffer without a run
  // that is still being queued falling behind it: runs are heard this much later still.
  static constexpr Nanos kJitterMargin = std::chrono::milliseconds(4);

  // `clock` defaults to the steady clock.
  StreamPlayer(int sample_rate, SquareWave::Shape shape, float amplitude, Clock clock = {});

  // Game's thread.
  void Queued(const ScheduledEntry& entry) override;
  void Silenced(Nanos at) override;

  // Device's thread: the whole of one device buffer, `count` samples, -1 to 1.
  void Render(float* out, std::size_t count);

  // Samples rendered so far.
  std::int64_t Rendered();

 private:
  // More entries than this waiting means the device has stalled; the oldest go.
  static constexpr std::size_t kMostWaiting = 4096;

  struct Arrived {
    ScheduledEntry scheduled;
    Nanos at;  // when the game queued it, on `clock_`
  };

  void Place(const Arrived& head, std::int64_t buffer_start, std::size_t count);

  Clock clock_;
  std::mutex mutex_;  // guards everything below
  int rate_;
  SquareWave wave_;
  std::deque<Arrived> entries_;
  std::int64_t cursor_ = 0;  // samples rendered
  bool rendered_before_ = false;
  Nanos last_render_{0};      // when the previous buffer was asked for, smoothed
  bool head_placed_ = false;  // the head entry's samples are known
  std::int64_t head_start_ = 0;
  std::int64_t head_end_ = 0;
  bool origin_valid_ = false;  // the run being played and where its start lies in samples
  Nanos origin_run_{0};
  std::int64_t origin_sample_ = 0;
};

}  // namespace console::audio
