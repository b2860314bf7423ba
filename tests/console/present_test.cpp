#include <gtest/gtest.h>

#include "console/console.h"
#include "hosts/headless/headless_session.h"

namespace console {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A clock tick's run of writes while the game waits is shown as one frame: the host never
// sees the cursor hidden at the clock, only the finished tick with the cursor back in place.
TEST(ConsolePresent, AClockTickWhileWaitingIsOneFrame) {
  HeadlessSession s([](Console& con) {
    con.ArmTimerEvent(1, [&con] {
      con.MoveCursor(4, 52, 0, 1, 0);
      con.PutLine("10:00:01");
      con.MoveCursor(5, 16, 1, 1, 14);
    });
    con.MoveCursor(5, 16, 1, 0, 13);
    con.TimerEvents(Switch::kOn);
    for (;;) con.PollKey();
  });
  s.RunUntilWaiting();
  const int before = s.Host().Presents();
  s.Advance(seconds(10) - milliseconds(100));  // ten runs of the clock
  EXPECT_EQ(s.Host().Presents() - before, 10);
  const TextScreen& shown = s.Host().LastPresented();
  EXPECT_EQ(shown.CharAt(4, 52), '1');
  EXPECT_TRUE(shown.Cursor().visible);
  EXPECT_EQ(shown.RawRow(), 5);
  EXPECT_EQ(shown.RawCol(), 16);
}

// A game that keeps busy still shows its progress: at the latest about 16 ms after a change.
TEST(ConsolePresent, ABusyGameIsShownAsItGoes) {
  HeadlessSession s([](Console& con) {
    // Each operation costs a microsecond of virtual time: 50 ms of writing without a wait.
    for (int i = 0; i < 50'000; ++i) con.PutText("x");
    for (;;) con.PollKey();
  });
  s.RunUntilWaiting();
  EXPECT_GE(s.Host().Presents(), 3);
  EXPECT_LE(s.Host().Presents(), 5);
}

}  // namespace
}  // namespace console
