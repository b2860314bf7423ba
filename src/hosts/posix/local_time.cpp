// SPDX-License-Identifier: MIT
#include "hosts/posix/local_time.h"

#include <chrono>
#include <ctime>

namespace console {

// Adds the fraction of a second that time_t drops to the local clock time: 01:02:03.5 gives 3600 +
// 120 + 3.5 = 3723.5.
double LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  double fraction =
      std::chrono::duration<double>(now - std::chrono::system_clock::from_time_t(seconds)).count();
  // to_time_t may round up, which makes the difference negative.
  if (fraction < 0 || fraction >= 1) fraction = 0;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace console
