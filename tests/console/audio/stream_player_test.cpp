/*
 * Checks the stream player by queuing square-wave entries and looking at which rendered samples
 * are silent. Each entry carries its run's start and the ticks that come before it in that run.
 * The tests advance the player only by pulling samples, so the order of queuing, silencing and
 * pulling decides what is heard.
 */
#include "console/audio/stream_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace console::audio {
namespace {

constexpr int kRate = 8000;

// Samples in `ticks` music-clock ticks, rounded down.
std::int64_t Samples(std::int64_t ticks) { return ticks * 2048 * kRate / 1193182; }

// The default block of 97 samples lets note bounds fall inside blocks; the last block is cut to
// what is left, 12 samples for a count of 400.
std::vector<float> Pull(StreamPlayer& player, std::size_t count, std::size_t block = 97) {
  std::vector<float> out(count);
  for (std::size_t at = 0; at < count; at += block) {
    player.Render(out.data() + at, std::min(block, count - at));
  }
  return out;
}

ScheduledEntry Entry(int hz, int ticks, Nanos run_start, std::int64_t run_ticks) {
  return {{hz, ticks}, run_start, run_ticks};
}

TEST(StreamPlayer, PlaysARunBackToBackCountingFromItsStartToTheSample) {
  StreamPlayer player(kRate, SquareWave::Shape::kExact, 1);
  // Idle before: silence, and the run starts where the device is when it comes.
  EXPECT_EQ(Pull(player, 50), std::vector<float>(50, 0.0f));
  const Nanos start{123456789};
  player.Queued(Entry(1000, 7, start, 0));
  player.Queued(Entry(0, 3, start, 7));
  player.Queued(Entry(2000, 11, start, 10));
  const std::vector<float> out = Pull(player, 400);
  // At this rate the bounds are samples 0, 96, 137 and 288: tone, rest, tone, then silence up to
  // 400.
  const std::int64_t bounds[] = {0, Samples(7), Samples(10), Samples(21)};
  for (std::int64_t i = 0; i < 400; ++i) {
    const bool sounding = (i < bounds[1]) || (i >= bounds[2] && i < bounds[3]);
    ASSERT_EQ(out[i] != 0, sounding) << "sample " << i;
  }
  // The 50 idle samples count as well: 50 + 400.
  EXPECT_EQ(player.Rendered(), 450);
}

TEST(StreamPlayer, SilencingStopsTheSoundingEntryAtOnce) {
  StreamPlayer player(kRate, SquareWave::Shape::kExact, 1);
  // 5000 ticks last over 68000 samples, so the silence checked below cannot come from the note
  // running out.
  player.Queued(Entry(1000, 5000, Nanos(0), 0));
  const std::vector<float> before = Pull(player, 100);
  EXPECT_NE(before[99], 0);
  player.Silenced(Nanos(0));
  EXPECT_EQ(Pull(player, 100), std::vector<float>(100, 0.0f));
  // A new run after that plays from where the device is.
  player.Queued(Entry(1000, 5000, Nanos(1), 0));
  EXPECT_NE(Pull(player, 1)[0], 0);
}

TEST(StreamPlayer, ALaterRunStartsWhenThePreviousOneHasPlayed) {
  StreamPlayer player(kRate, SquareWave::Shape::kExact, 1);
  player.Queued(Entry(1000, 20, Nanos(0), 0));
  player.Queued(Entry(1000, 20, Nanos(999), 0));  // arrived before the first was heard out
  const std::vector<float> out = Pull(player, 200);
  for (std::int64_t i = 0; i < 200; ++i) {
    ASSERT_EQ(out[i] != 0, i < 2 * Samples(20)) << i;
  }
}

}  // namespace
}  // namespace console::audio
