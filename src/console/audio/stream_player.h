#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>

#include "console/audio/square_wave.h"
#include "console/sound_sink.h"

namespace console::audio {

// Plays the loudspeaker's entries on a live audio device. The game's thread hands entries
// over as they are queued; the device's thread renders them one after the other, counting
// every length in samples from the start of its run, so a tune never drifts against the
// music clock. A run that arrives while the device plays silence starts at once.
class StreamPlayer final : public SoundSink {
 public:
  StreamPlayer(int sample_rate, SquareWave::Shape shape, float amplitude);

  // Game's thread.
  void Queued(const ScheduledEntry& entry) override;
  void Silenced(Nanos at) override;

  // Device's thread: the next `count` samples, -1 to 1.
  void Render(float* out, std::size_t count);

  // Samples rendered so far.
  std::int64_t Rendered();

 private:
  // More entries than this waiting means the device has stalled; the oldest go.
  static constexpr std::size_t kMostWaiting = 4096;

  std::mutex mutex_;  // guards everything below
  int rate_;
  SquareWave wave_;
  std::deque<ScheduledEntry> entries_;
  std::int64_t cursor_ = 0;   // samples rendered
  bool head_placed_ = false;  // the head entry's end is known
  std::int64_t head_end_ = 0;
  bool origin_valid_ = false;  // the run being played and where its start lies in samples
  Nanos origin_run_{0};
  std::int64_t origin_sample_ = 0;
};

}  // namespace console::audio
