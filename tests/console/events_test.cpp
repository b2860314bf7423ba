// SPDX-License-Identifier: MIT
#include "console/events.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/fatal_error.h"

namespace console {
namespace {

TEST(EventLayer, IntervalIsEighteenTicksASecondPlusOneFifthRounded) {
  EXPECT_EQ(EventLayer::IntervalTicks(1), 18);
  EXPECT_EQ(EventLayer::IntervalTicks(3), 55);
  EXPECT_EQ(EventLayer::IntervalTicks(5), 91);
  EXPECT_EQ(EventLayer::IntervalTicks(86400), 18LL * 86400 + 17280);
}

TEST(EventLayer, RefusesIntervalsOutsideOneToADay) {
  EventLayer events;
  EXPECT_THROW(events.ArmTimer(
                   0, [] {}, 0),
               FatalError);
  EXPECT_THROW(events.ArmTimer(
                   86401, [] {}, 0),
               FatalError);
}

struct TimerCase {
  const char* name;
  Switch during;      // switch while three intervals fall due
  int runs_while;     // handler runs during those intervals
  int runs_after_on;  // runs at the first check after switching on
};

class TimerSwitches : public testing::TestWithParam<TimerCase> {};

TEST_P(TimerSwitches, ThreeIntervalsFallDue) {
  const TimerCase& c = GetParam();
  EventLayer events;
  int runs = 0;
  events.ArmTimer(
      1, [&] { ++runs; }, 0);
  events.SetTimerSwitch(Switch::kOn, 0);
  events.SetTimerSwitch(c.during, 0);
  for (long long tick = 1; tick <= 3 * 18; ++tick) events.RunPending(tick);
  EXPECT_EQ(runs, c.runs_while);
  events.SetTimerSwitch(Switch::kOn, 54);
  events.RunPending(54);
  EXPECT_EQ(runs - c.runs_while, c.runs_after_on);
}

// Each case prints as its name, which CTest then names it by.
void PrintTo(const TimerCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(, TimerSwitches,
                         testing::Values(TimerCase{"on", Switch::kOn, 3, 0},
                                         TimerCase{"held", Switch::kHeld, 0, 1},
                                         TimerCase{"off", Switch::kOff, 0, 0}));

TEST(EventLayer, SwitchingOnFromOffCountsAfresh) {
  EventLayer events;
  int runs = 0;
  events.ArmTimer(
      1, [&] { ++runs; }, 0);
  events.SetTimerSwitch(Switch::kOn, 0);
  events.SetTimerSwitch(Switch::kOff, 10);
  events.SetTimerSwitch(Switch::kOn, 17);  // a fresh second from tick 17
  events.RunPending(18);
  EXPECT_EQ(runs, 0);
  events.RunPending(35);
  EXPECT_EQ(runs, 1);
}

TEST(EventLayer, HandlerRunsWithItsOwnEventHeldAndIntervalsDueMeanwhileRunNext) {
  EventLayer events;
  int runs = 0;
  Switch seen = Switch::kOn;
  events.ArmTimer(
      1,
      [&] {
        ++runs;
        seen = events.TimerSwitch();
        events.RunPending(40);  // a check inside the handler: no second run inside the first
      },
      0);
  events.SetTimerSwitch(Switch::kOn, 0);
  events.RunPending(18);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(seen, Switch::kHeld);
  EXPECT_EQ(events.TimerSwitch(), Switch::kOn);
  events.RunPending(40);  // the interval that fell due while it ran
  EXPECT_EQ(runs, 2);
}

TEST(EventLayer, HandlerThatSwitchesItsEventOffLeavesItOff) {
  EventLayer events;
  events.ArmTimer(
      1, [&] { events.SetTimerSwitch(Switch::kOff, 18); }, 0);
  events.SetTimerSwitch(Switch::kOn, 0);
  events.RunPending(18);
  EXPECT_EQ(events.TimerSwitch(), Switch::kOff);
}

// While a handler runs its own event is held; when it returns, it is on again unless the
// handler switched it off: a handler that holds its own event (or switches it on) gets it on.
TEST(EventLayer, HandlerThatSwitchesItsOwnEventGetsItOnAgainUnlessOff) {
  struct Case {
    const char* name;
    std::vector<Switch> inside;
    Switch after;
  } cases[] = {
      {"held", {Switch::kHeld}, Switch::kOn},
      {"on", {Switch::kOn}, Switch::kOn},
      {"off then held", {Switch::kOff, Switch::kHeld}, Switch::kOn},
      {"held then off", {Switch::kHeld, Switch::kOff}, Switch::kOff},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The timer event.
    EventLayer events;
    int runs = 0;
    events.ArmTimer(
        1,
        [&] {
          ++runs;
          for (const Switch s : c.inside) events.SetTimerSwitch(s, 18);
        },
        0);
    events.SetTimerSwitch(Switch::kOn, 0);
    events.RunPending(18);
    EXPECT_EQ(events.TimerSwitch(), c.after);
    events.RunPending(36);  // the next interval runs only where the event is on again
    EXPECT_EQ(runs, c.after == Switch::kOn ? 2 : 1);

    // A key event: held is no position of its switch, so only on and off are tried there.
    if (c.inside.back() == Switch::kHeld) continue;
    int presses = 0;
    events.ArmKey(2, [&] {
      ++presses;
      for (const Switch s : c.inside) {
        if (s != Switch::kHeld) events.SetKeySwitch(2, s);
      }
    });
    events.SetKeySwitch(2, Switch::kOn);
    EXPECT_TRUE(events.InterceptKey(2));
    events.RunPending(40);
    EXPECT_EQ(events.InterceptKey(2), c.after == Switch::kOn);
  }
}

TEST(EventLayer, KeyEventTakesItsKeyOnlyWhileOn) {
  EventLayer events;
  int f1 = 0;
  events.ArmKey(1, [&] { ++f1; });
  EXPECT_FALSE(events.InterceptKey(1));  // off: the key goes to the buffer
  events.SetKeySwitch(1, Switch::kOn);
  EXPECT_TRUE(events.InterceptKey(1));
  EXPECT_FALSE(events.InterceptKey(2));
  events.RunPending(0);
  EXPECT_EQ(f1, 1);
  EXPECT_TRUE(events.InterceptKey(1));
  events.SetKeySwitch(1, Switch::kOff);  // a pending press is dropped
  events.SetKeySwitch(1, Switch::kOn);
  events.RunPending(0);
  EXPECT_EQ(f1, 1);
}

TEST(EventLayer, APauseLeavesOneDueIntervalAndCountsAfresh) {
  EventLayer events;
  int runs = 0;
  events.ArmTimer(
      1, [&] { ++runs; }, 0);
  events.SetTimerSwitch(Switch::kHeld, 0);
  events.Pause(10);
  events.RunPending(500);
  events.Unpause(500);
  events.SetTimerSwitch(Switch::kOn, 500);
  events.RunPending(500);  // the catch-up tick, at once
  EXPECT_EQ(runs, 1);
  events.RunPending(517);
  EXPECT_EQ(runs, 1);
  events.RunPending(518);
  EXPECT_EQ(runs, 2);
}

TEST(EventLayer, AShortPauseLeavesTheCountAsItStood) {
  EventLayer events;
  int runs = 0;
  events.ArmTimer(
      1, [&] { ++runs; }, 0);
  events.SetTimerSwitch(Switch::kOn, 0);
  events.Pause(5);
  events.Unpause(10);
  events.RunPending(17);
  EXPECT_EQ(runs, 0);
  events.RunPending(18);
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace console
