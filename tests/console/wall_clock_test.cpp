// SPDX-License-Identifier: MIT
#include "console/wall_clock.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// Seconds since midnight, with no range check, so a test can pass hour 24: Hms(24, 0, 1) is 86401.
constexpr double Hms(int h, int m, double s) { return (h * 60.0 + m) * 60.0 + s; }

// Rounding comes before the wrap at midnight: 23:59:59.50 rounds up to 86400 seconds, which shows
// as 00:00:00 and not as 24:00:00.
TEST(WallClock, TextRoundsHundredthsOfFiftyOrMoreUp) {
  const WallClock clock;
  struct Case {
    double at;
    const char* text;
  } cases[] = {
      {Hms(10, 15, 30.50), "10:15:31"}, {Hms(10, 15, 30.49), "10:15:30"},
      {Hms(0, 0, 0), "00:00:00"},       {Hms(23, 59, 59.49), "23:59:59"},
      {Hms(23, 59, 59.50), "00:00:00"}, {Hms(24, 0, 1), "00:00:01"},
  };
  for (const Case& c : cases) EXPECT_EQ(clock.Text(c.at), c.text) << c.at;
}

TEST(WallClock, SecondsKeepHundredths) {
  const WallClock clock;
  // Hundredths are cut off, not rounded: 30.257 gives 30.25, where rounding would give 30.26.
  EXPECT_DOUBLE_EQ(clock.Seconds(Hms(10, 15, 30.257)), Hms(10, 15, 30.25));
}

TEST(WallClock, SetClockIsAnOffsetThatEveryReadingApplies) {
  WallClock clock;
  const double host = Hms(12, 0, 40.75);
  // The host stands at 12:00:40.75, so this setting amounts to an offset of -30.75 seconds.
  ASSERT_TRUE(clock.Set("12:00:10", host));
  EXPECT_EQ(clock.Text(host), "12:00:10");
  EXPECT_DOUBLE_EQ(clock.Seconds(host), Hms(12, 0, 10));
  EXPECT_EQ(clock.Text(host + 61), "12:01:11");  // runs on from the time set
  EXPECT_EQ(clock.TickByte(host), static_cast<int>(Hms(12, 0, 10) * 1193182.0 / 65536.0) & 255);
}

TEST(WallClock, SetClockAcrossMidnightWraps) {
  WallClock clock;
  ASSERT_TRUE(clock.Set("23:59:59", Hms(0, 0, 5)));
  EXPECT_EQ(clock.Text(Hms(0, 0, 6)), "00:00:00");
}

TEST(WallClock, SetClockRefusesWhatIsNotATime) {
  WallClock clock;
  // Each field needs two digits, so "1:00:00" is refused though its hour is in range.
  for (const char* text : {"", "24:00:00", "12:60:00", "1:00:00", "12:00:0x", "12-00-00"}) {
    EXPECT_FALSE(clock.Set(text, 0)) << text;
  }
}

TEST(WallClock, TickByteCountsTheSystemClockSinceMidnightModulo256) {
  const WallClock clock;
  EXPECT_EQ(clock.TickByte(0), 0);
  // One second is 18.2065 ticks, and the fraction is dropped.
  EXPECT_EQ(clock.TickByte(1.0), 18);
  // 65543 is 65536 + 7, so the byte has wrapped round to 7.
  EXPECT_EQ(clock.TickByte(Hms(1, 0, 0)), 65543 & 255);  // 3600 s x 18.2065 = 65543 ticks
}

}  // namespace
}  // namespace console
