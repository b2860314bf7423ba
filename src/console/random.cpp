// SPDX-License-Identifier: MIT
#include "console/random.h"

#include <bit>

namespace console {

Random::Random() { Seed(0.0); }

void Random::Seed(double seed) {
  // The exact bits of the seed: equal seeds give equal sequences, different ones differ.
  const auto bits = std::bit_cast<std::uint64_t>(seed);
  std::seed_seq sequence{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
  engine_.seed(sequence);
}

float Random::Next() {
  // 24 bits fill a single's mantissa exactly, so the value is evenly spread and below 1.
  return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);
}

}  // namespace console
