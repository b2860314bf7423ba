// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hosts::audio {

// A sample of the player (-1 to 1) as the 16-bit signed sample a sound device takes.
inline std::int16_t Pcm16(float sample) {
  return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace hosts::audio
