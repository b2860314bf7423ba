// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <random>

namespace console {

// The game's one generator: the 32-bit Mersenne Twister, seeded from the exact bits of the
// real seed, so the same seed always gives the same sequence of values 0 <= r < 1.
class Random {
 public:
  Random();
  void Seed(double seed);
  float Next();  // a single-precision value with 24 random bits, 0 <= r < 1

 private:
  std::mt19937 engine_;
};

}  // namespace console
