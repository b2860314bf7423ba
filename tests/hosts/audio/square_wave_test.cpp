// SPDX-License-Identifier: MIT
#include "hosts/audio/square_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace hosts::audio {
namespace {

TEST(SquareWave, ExactWaveIsHighThenLowAndItsPhaseRunsOnAcrossTones) {
  SquareWave wave(8000, SquareWave::Shape::kExact, 1);
  std::vector<float> out(8);
  wave.Render(2000, out.data(), 3);  // four samples a period
  // The first call stopped three samples into a period of four, so this one begins with the
  // remaining low sample before the next period goes high.
  wave.Render(2000, out.data() + 3, 5);
  EXPECT_EQ(out, (std::vector<float>{1, 1, -1, -1, 1, 1, -1, -1}));

  wave.Render(0, out.data(), 2);  // silence is exactly 0
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
}

TEST(SquareWave, SmoothWaveStaysInBoundsAndFadesToSilence) {
  SquareWave wave(48000, SquareWave::Shape::kSmooth, 0.2f);
  std::vector<float> out(4800);
  // The last tone lies above half the sample rate, and the wave runs on between tones without a
  // reset; the bound leaves 0.05 above the level of 0.2.
  for (const int hz : {37, 440, 6000, 32767}) {
    wave.Render(hz, out.data(), out.size());
    for (const float s : out) ASSERT_LE(std::fabs(s), 0.25f) << hz;
  }
  wave.Render(440, out.data(), out.size());
  // Guards against a wave that keeps within the bound only by being nearly silent.
  EXPECT_GT(*std::max_element(out.begin(), out.end()), 0.15f);
  wave.Render(0, out.data(), out.size());
  EXPECT_LT(std::fabs(out.back()), 1e-4f);
}

TEST(SquareWave, AfterAResetNothingOfTheToneCutOffIsHeard) {
  SquareWave wave(48000, SquareWave::Shape::kSmooth, 0.2f);
  std::vector<float> out(100);
  // A period is about 109 samples here, so 100 samples end inside the first one.
  wave.Render(440, out.data(), out.size());  // cut off in the middle of a period
  wave.Reset();
  wave.Render(0, out.data(), out.size());
  // Exactly zero from the first sample, whereas without a reset the smooth wave may take time to
  // fade.
  EXPECT_EQ(out, std::vector<float>(out.size(), 0.0f));
}

}  // namespace
}  // namespace hosts::audio
