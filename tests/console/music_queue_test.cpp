// SPDX-License-Identifier: MIT
#include "console/music_queue.h"

#include <gtest/gtest.h>

namespace console {
namespace {

using std::chrono::seconds;

TEST(MusicClock, TicksConvertExactlyAndRoundUpToTheNanosecond) {
  EXPECT_EQ(MusicTicksToNanos(0), Nanos(0));
  EXPECT_EQ(MusicTicksToNanos(1), Nanos(1716419));  // 2048 / 1193182 s = 1716418.8 ns
  EXPECT_EQ(MusicTicksToNanos(1193182), seconds(2048));
  EXPECT_EQ(MusicTicksToNanos(3 * 1193182LL + 1), seconds(3 * 2048) + Nanos(1716419));
}

TEST(MusicQueue, AnEntryQueuedIntoASilentQueueStartsAtOnce) {
  MusicQueue queue;
  const Nanos t = seconds(5);
  const ScheduledEntry e = queue.Push({440, 100}, t);
  EXPECT_EQ(e.Start(), t);
  EXPECT_EQ(e.End(), t + MusicTicksToNanos(100));
  EXPECT_EQ(queue.Waiting(t), 0);  // the driver has taken it: it sounds
  EXPECT_FALSE(queue.PlayedOut(t));
  EXPECT_EQ(queue.PlayedOutAt(t), e.End());
  EXPECT_TRUE(queue.PlayedOut(e.End()));
}

TEST(MusicQueue, EntriesBehindOthersStartWhenTheOneBeforeEnds) {
  MusicQueue queue;
  queue.Push({440, 100}, Nanos(0));
  const ScheduledEntry second = queue.Push({0, 50}, Nanos(1000));
  const ScheduledEntry third = queue.Push({880, 7}, Nanos(2000));
  // One run from time 0: every time is counted in whole ticks from its start.
  EXPECT_EQ(second.run_start, Nanos(0));
  EXPECT_EQ(second.Start(), MusicTicksToNanos(100));
  EXPECT_EQ(third.Start(), MusicTicksToNanos(150));
  EXPECT_EQ(third.End(), MusicTicksToNanos(157));
  EXPECT_EQ(queue.Waiting(Nanos(0)), 2);
  EXPECT_EQ(queue.NextTake(Nanos(0)), MusicTicksToNanos(100));
  EXPECT_EQ(queue.Waiting(MusicTicksToNanos(100)), 1);
  EXPECT_EQ(queue.Entries(MusicTicksToNanos(100)).size(), 2u);
}

TEST(MusicQueue, HoldsThirtyEightWaitingEntriesBesidesTheOneSounding) {
  MusicQueue queue;
  for (int i = 0; i < 39; ++i) {
    ASSERT_FALSE(queue.Full(Nanos(0))) << i;
    queue.Push({440, 10}, Nanos(0));
  }
  EXPECT_TRUE(queue.Full(Nanos(0)));
  EXPECT_EQ(queue.Waiting(Nanos(0)), 38);
  // The driver takes the next entry when the first one ends: room for one more.
  EXPECT_EQ(queue.NextTake(Nanos(0)), MusicTicksToNanos(10));
  EXPECT_TRUE(queue.Full(MusicTicksToNanos(10) - Nanos(1)));
  EXPECT_FALSE(queue.Full(MusicTicksToNanos(10)));
}

TEST(MusicQueue, ARunGoesOnWhenTheNextEntryComesAsTheLastEnds) {
  MusicQueue queue;
  const ScheduledEntry a = queue.Push({440, 3}, Nanos(0));
  const ScheduledEntry b = queue.Push({500, 3}, a.End());
  EXPECT_EQ(b.run_start, Nanos(0));
  EXPECT_EQ(b.run_ticks, 3);
  // A moment late, as a real wait wakes: still back to back.
  const ScheduledEntry c = queue.Push({600, 3}, b.End() + MusicQueue::kJoinTolerance);
  EXPECT_EQ(c.Start(), b.End());
  EXPECT_EQ(c.run_ticks, 6);
  // Later than that, the loudspeaker was silent in between: a new run.
  const Nanos later = c.End() + MusicQueue::kJoinTolerance + Nanos(1);
  const ScheduledEntry d = queue.Push({700, 3}, later);
  EXPECT_EQ(d.run_start, later);
  EXPECT_EQ(d.run_ticks, 0);
}

TEST(MusicQueue, ClearDropsTheSoundingEntryToo) {
  MusicQueue queue;
  queue.Push({440, 100}, Nanos(0));
  queue.Push({440, 100}, Nanos(0));
  queue.Clear();
  EXPECT_TRUE(queue.PlayedOut(Nanos(0)));
  EXPECT_EQ(queue.Waiting(Nanos(0)), 0);
  EXPECT_FALSE(queue.NextTake(Nanos(0)).has_value());
  const ScheduledEntry next = queue.Push({440, 100}, Nanos(10));
  EXPECT_EQ(next.Start(), Nanos(10));
}

}  // namespace
}  // namespace console
