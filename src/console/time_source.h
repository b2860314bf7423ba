// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

namespace console {

using Nanos = std::chrono::nanoseconds;

// Monotonic time since the program started, and the one way the game ever waits. The real
// source uses the steady clock and sleeps in poll(2); the virtual one jumps to the deadline.
class TimeSource {
 public:
  virtual ~TimeSource() = default;
  virtual Nanos Now() const = 0;
  // Why the game waits: for a key (an empty poll after an empty poll, which may end early
  // when input arrives) or for the loudspeaker (the music queue, which runs to the deadline).
  enum class WaitFor { kKey, kSound };
  // Waits until the deadline, or less when a key may have arrived. Never busy-waits.
  virtual void WaitUntil(Nanos deadline, WaitFor why) = 0;
  // The host's time of day in seconds since local midnight, with fractions.
  virtual double HostTimeOfDay() const = 0;
};

// The PC's system clock: 1193182 / 65536 ticks a second (about 18.2).
inline constexpr double kSystemTicksPerSecond = 1193182.0 / 65536.0;

// Whole system-clock ticks elapsed in a span of monotonic time.
inline long long SystemTicks(Nanos t) {
  return static_cast<long long>(static_cast<double>(t.count()) * 1e-9 * kSystemTicksPerSecond);
}

// The moment at which tick number n begins.
inline Nanos SystemTickTime(long long n) {
  return Nanos(static_cast<long long>(static_cast<double>(n) / kSystemTicksPerSecond * 1e9) + 1);
}

}  // namespace console
