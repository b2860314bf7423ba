// SPDX-License-Identifier: MIT
#include "console/wall_clock.h"

#include <cmath>

namespace console {
namespace {

// Keeps a settable clock as an offset added to the host's time of day on each reading. Set stores
// the offset; the readers add it and wrap the sum into one day, so the offset may be negative or
// carry the sum past midnight.
constexpr double kSecondsPerDay = 86400.0;

double WrapDay(double seconds) {
  double t = std::fmod(seconds, kSecondsPerDay);
  if (t < 0) t += kSecondsPerDay;
  return t;
}

// Hundredths since midnight, as the clock services count them.
long long Hundredths(double seconds) {
  // The small nudge keeps products that land just under a whole number from losing a hundredth:
  // 0.29 * 100 is 28.999999999999996 in doubles.
  auto h = static_cast<long long>(std::floor(WrapDay(seconds) * 100.0 + 1e-7));
  // Rounding just below midnight can reach 8640000, which has to count as 0.
  return h % 8640000;
}

// "hh:mm:ss" of a count of whole seconds since midnight (taken mod one day).
std::string FormatClock(long long seconds) {
  seconds %= 86400;
  if (seconds < 0) seconds += 86400;
  const auto two_digits = [](long long n) {
    return std::string{static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
  };
  return two_digits(seconds / 3600) + ":" + two_digits(seconds / 60 % 60) + ":" +
         two_digits(seconds % 60);
}

}  // namespace

double WallClock::Seconds(double host_time_of_day) const {
  return static_cast<double>(Hundredths(host_time_of_day + offset_)) / 100.0;
}

std::string WallClock::Text(double host_time_of_day) const {
  const long long hundredths = Hundredths(host_time_of_day + offset_);
  long long seconds = hundredths / 100;
  // May give 86400, which FormatClock wraps to 0.
  if (hundredths % 100 >= 50) ++seconds;
  return FormatClock(seconds);
}

int WallClock::TickByte(double host_time_of_day) const {
  const double t = WrapDay(host_time_of_day + offset_);
  const auto ticks = static_cast<long long>(t * 1193182.0 / 65536.0);
  return static_cast<int>(ticks & 0xFF);
}

bool WallClock::Set(std::string_view text, double host_time_of_day) {
  auto two_digits = [&](std::size_t at, int limit) -> int {
    const char a = text[at], b = text[at + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return -1;
    const int value = (a - '0') * 10 + (b - '0');
    return value < limit ? value : -1;
  };
  // The size check comes first because two_digits indexes the text unchecked.
  if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
  const int h = two_digits(0, 24), m = two_digits(3, 60), s = two_digits(6, 60);
  if (h < 0 || m < 0 || s < 0) return false;
  const double target = (h * 60.0 + m) * 60.0 + s;
  // Replaces the earlier offset: at host time 36000, setting 09:00:00 stores -3600.
  offset_ = target - host_time_of_day;
  return true;
}

}  // namespace console
