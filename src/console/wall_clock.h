// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace console {

// The wall clock the game reads: the host's time of day plus the offset that SetClock
// leaves, so the game never changes the host's own clock.
class WallClock {
 public:
  // Seconds since midnight, with hundredths (truncated), from the host's time of day.
  double Seconds(double host_time_of_day) const;
  // "hh:mm:ss"; hundredths of 50 or more round the seconds up (23:59:59.50 gives 00:00:00).
  std::string Text(double host_time_of_day) const;
  // Low 8 bits of the count of system-clock ticks since midnight.
  int TickByte(double host_time_of_day) const;
  // Sets the clock to "hh:mm:ss" with hundredths 0. False when the text is not such a time.
  bool Set(std::string_view text, double host_time_of_day);

 private:
  double offset_ = 0;
};

}  // namespace console
