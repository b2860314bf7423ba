// SPDX-License-Identifier: MIT
#include "hosts/audio/stream_player.h"

#include <gtest/gtest.h>

#include <vector>

namespace console::audio {
namespace {

using std::chrono::milliseconds;

constexpr int kRate = 8000;
constexpr std::size_t kBuffer = 160;  // 20 ms
// The margin for the device's jitter, in samples (32 at 8000 a second).
constexpr std::int64_t kMargin = StreamPlayer::kJitterMargin.count() * kRate / 1'000'000'000;

// Samples in `ticks` music-clock ticks, rounded down.
std::int64_t Samples(std::int64_t ticks) { return ticks * 2048 * kRate / 1193182; }

ScheduledEntry Entry(int hz, int ticks, Nanos run_start, std::int64_t run_ticks) {
  return {{hz, ticks}, run_start, run_ticks};
}

class StreamPlayerTest : public ::testing::Test {
 protected:
  // One device buffer asked for at `at`.
  std::vector<float> Buffer(Nanos at, std::size_t count = kBuffer) {
    now = at;
    std::vector<float> out(count);
    player.Render(out.data(), count);
    return out;
  }
  void Queue(Nanos at, const ScheduledEntry& entry) {
    now = at;
    player.Queued(entry);
  }
  // Samples that sound, as a row of flags.
  static std::vector<bool> Sounding(const std::vector<float>& samples) {
    std::vector<bool> out;
    out.reserve(samples.size());
    for (const float s : samples) out.push_back(s != 0);
    return out;
  }
  static std::vector<bool> Span(std::size_t size, std::int64_t from, std::int64_t to) {
    std::vector<bool> out(size);
    for (std::int64_t i = from; i < to; ++i) out[static_cast<std::size_t>(i)] = true;
    return out;
  }

  Nanos now{0};
  StreamPlayer player{kRate, SquareWave::Shape::kExact, 1, [this] { return now; }};
};

TEST_F(StreamPlayerTest, PlaysARunBackToBackCountingFromItsStartToTheSample) {
  EXPECT_EQ(Buffer(Nanos(0)), std::vector<float>(kBuffer, 0.0f));  // idle: silence
  Queue(Nanos(0), Entry(1000, 7, Nanos(0), 0));
  Queue(Nanos(0), Entry(0, 3, Nanos(0), 7));
  Queue(Nanos(0), Entry(2000, 11, Nanos(0), 10));
  // Queued as the buffer before was asked for: the run starts after the margin.
  const std::vector<bool> got = Sounding(Buffer(milliseconds(20), 400));
  std::vector<bool> want = Span(400, kMargin, kMargin + Samples(7));
  const std::vector<bool> third = Span(400, kMargin + Samples(10), kMargin + Samples(21));
  for (std::size_t i = 0; i < want.size(); ++i) want[i] = want[i] || third[i];
  EXPECT_EQ(got, want);
  EXPECT_EQ(player.Rendered(), static_cast<std::int64_t>(kBuffer + 400));
}

TEST_F(StreamPlayerTest, RunsQueuedInQuickSuccessionFollowEachOtherAsTheGameQueuedThem) {
  Buffer(Nanos(0));
  // Two tones of 3 ticks, each queued when the one before has played: each its own run,
  // heard a steady time after it was queued.
  const Nanos first = milliseconds(5);
  const Nanos second = first + MusicTicksToNanos(3);
  Queue(first, Entry(1000, 3, first, 0));
  Queue(second, Entry(1500, 3, second, 0));
  const std::int64_t a = kMargin + 5 * kRate / 1000;  // 5 ms into the buffer
  const std::int64_t b = kMargin + second.count() * kRate / 1'000'000'000;
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, a, b + Samples(3)));
  EXPECT_EQ(a + Samples(3), b);  // no gap between them
}

TEST_F(StreamPlayerTest, ARunThatComesWhileAnotherPlaysFollowsIt) {
  Buffer(Nanos(0));
  Queue(Nanos(0), Entry(1000, 4, Nanos(0), 0));
  Queue(Nanos(1000), Entry(1000, 4, Nanos(1000), 0));
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, kMargin, kMargin + 2 * Samples(4)));
}

TEST_F(StreamPlayerTest, AnEntryOfTheRunThatComesLateSoundsInFullAtOnceAndItsRunFollows) {
  Buffer(Nanos(0));
  Queue(Nanos(0), Entry(1000, 5, Nanos(0), 0));
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, kMargin, kMargin + Samples(5)));
  // The next entries of the run come 5 ms into the next buffer period, long after their
  // place: they start the next buffer, one after the other, their lengths counted from the
  // start of the run.
  Queue(milliseconds(25), Entry(1500, 5, Nanos(0), 5));
  Queue(milliseconds(25), Entry(2000, 5, Nanos(0), 10));
  EXPECT_EQ(Sounding(Buffer(milliseconds(40))), Span(kBuffer, 0, Samples(15) - Samples(5)));
}

TEST_F(StreamPlayerTest, SilencingStopsTheSoundingEntryAtOnce) {
  Buffer(Nanos(0));
  Queue(Nanos(0), Entry(1000, 5000, Nanos(0), 0));
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, kMargin, kBuffer));
  player.Silenced(Nanos(0));
  EXPECT_EQ(Buffer(milliseconds(40)), std::vector<float>(kBuffer, 0.0f));
  // A run after that starts where its arrival falls in the next buffer.
  Queue(milliseconds(50), Entry(1000, 5000, milliseconds(50), 0));
  EXPECT_EQ(Sounding(Buffer(milliseconds(60))), Span(kBuffer, kMargin + 80, kBuffer));
}

TEST_F(StreamPlayerTest, ANewSessionPlacesASoundQueuedAsItOpensByTheDevicesSecondRequest) {
  player.EndSession();
  player.BeginSession();
  // The sound that opened the device was queued just before its first request, which
  // comes at an odd moment; the second comes 3 ms later and sets the pace.
  Queue(milliseconds(98), Entry(1000, 5000, milliseconds(98), 0));
  EXPECT_EQ(Buffer(milliseconds(100)), std::vector<float>(kBuffer, 0.0f));
  // By the second request's pace the buffer holds the sound from 79 ms on; it starts at 98.
  EXPECT_EQ(Sounding(Buffer(milliseconds(103))), Span(kBuffer, 19 * 8, kBuffer));
  EXPECT_EQ(Sounding(Buffer(milliseconds(123))), Span(kBuffer, 0, kBuffer));
}

TEST_F(StreamPlayerTest, WithoutADeviceEntriesPassAsTheirTimeDoes) {
  Buffer(Nanos(0));
  player.EndSession();
  Queue(milliseconds(200), Entry(1000, 3, milliseconds(200), 0));
  Queue(milliseconds(300), Entry(1000, 3, milliseconds(300), 0));
  EXPECT_FALSE(player.Idle());
  now = milliseconds(400);
  player.BeginSession();
  EXPECT_TRUE(player.Idle());  // both ended while no device played them
  Queue(milliseconds(400), Entry(1000, 5000, milliseconds(400), 0));
  EXPECT_FALSE(player.Idle());
  EXPECT_EQ(player.SoundEnd(), Entry(1000, 5000, milliseconds(400), 0).End());
}

TEST_F(StreamPlayerTest, ASilenceKeepsItsLengthWhileTheDevicesRequestsJitter) {
  Buffer(Nanos(0));
  Queue(Nanos(0), Entry(1000, 3, Nanos(0), 0));
  const std::vector<bool> first = Sounding(Buffer(milliseconds(20)));
  // 300 ms later the next sound; the requests in between come up to 2 ms early or late.
  const Nanos jitter[] = {milliseconds(2), -milliseconds(2), milliseconds(1), Nanos(0)};
  std::int64_t second_at = -1;
  for (int k = 2; k <= 20; ++k) {
    const Nanos asked = milliseconds(20 * k) + jitter[k % 4];
    if (k == 15) Queue(milliseconds(300), Entry(1500, 3, milliseconds(300), 0));
    const std::vector<bool> got = Sounding(Buffer(asked));
    for (std::size_t i = 0; i < got.size() && second_at < 0; ++i) {
      if (got[i]) second_at = static_cast<std::int64_t>(kBuffer) * k + static_cast<std::int64_t>(i);
    }
  }
  EXPECT_TRUE(first[kMargin]);
  EXPECT_EQ(second_at, static_cast<std::int64_t>(kBuffer) + kMargin + 300 * kRate / 1000);
}

}  // namespace
}  // namespace console::audio
