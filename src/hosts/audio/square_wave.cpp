// SPDX-License-Identifier: MIT
#include "hosts/audio/square_wave.h"

#include <cmath>
#include <numbers>

namespace hosts::audio {

namespace {

// Where the low-pass rounds the edges off: well above the game's highest notes (6 kHz).
constexpr double kFilterCornerHz = 9000.0;

// Band-limited step correction (polynomial BLEP) at phase t of a period, dt the phase step.
double StepCorrection(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

}  // namespace

SquareWave::SquareWave(int sample_rate, Shape shape, float amplitude)
    : rate_(sample_rate),
      shape_(shape),
      amplitude_(amplitude),
      filter_coefficient_(static_cast<float>(
          1.0 - std::exp(-2.0 * std::numbers::pi * kFilterCornerHz / sample_rate))) {}

void SquareWave::Render(int frequency, float* out, std::size_t count) {
  // A frequency that does not fit below half the sample rate is inaudible anyway; the
  // exact wave still plays it as the speaker would.
  if (shape_ == Shape::kSmooth) {
    for (std::size_t i = 0; i < count; ++i) out[i] = Smooth(frequency);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (frequency == 0) {
      out[i] = 0;
      continue;
    }
    out[i] = 2 * phase_ < rate_ ? amplitude_ : -amplitude_;
    phase_ = (phase_ + frequency) % rate_;
  }
}

void SquareWave::Reset() {
  phase_ = 0;
  filtered_ = 0;
}

float SquareWave::Smooth(int frequency) {
  double raw = 0;
  if (frequency != 0 && 2.2 * frequency < rate_) {
    const double t = static_cast<double>(phase_) / rate_;
    const double dt = static_cast<double>(frequency) / rate_;
    raw = t < 0.5 ? 1.0 : -1.0;
    raw += StepCorrection(t, dt);
    raw -= StepCorrection(std::fmod(t + 0.5, 1.0), dt);
    phase_ = (phase_ + frequency) % rate_;
  }
  filtered_ += filter_coefficient_ * (static_cast<float>(raw) * amplitude_ - filtered_);
  return filtered_;
}

}  // namespace hosts::audio
