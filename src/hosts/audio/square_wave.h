// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>

namespace hosts::audio {

// The loudspeaker's square wave at a sample rate, its phase running on from one tone to the
// next. kExact gives the plain wave (+amplitude for the first half of each period, then
// -amplitude; silence is exactly 0), as the speaker cone is driven; kSmooth band-limits the
// edges and rounds them off with a gentle low-pass so that high notes do not alias harshly
// and starts and stops do not click, for listening.
class SquareWave {
 public:
  enum class Shape { kExact, kSmooth };

  SquareWave(int sample_rate, Shape shape, float amplitude);

  // Writes `count` samples of a tone of `frequency` Hz (0 = silence) to `out`.
  void Render(int frequency, float* out, std::size_t count);
  // Forgets the tone that was sounding (the filter's state and the phase), so that a stream
  // begun afresh starts from silence and carries nothing of a tone cut off before it.
  void Reset();

 private:
  float Smooth(int frequency);  // one band-limited, filtered sample

  int rate_;
  Shape shape_;
  float amplitude_;
  std::int64_t phase_ = 0;  // position in the period, in 1/rate parts of a period
  float filtered_ = 0;      // the low-pass filter's state
  float filter_coefficient_;
};

}  // namespace hosts::audio
