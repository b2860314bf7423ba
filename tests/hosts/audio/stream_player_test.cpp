// SPDX-License-Identifier: MIT
#include "hosts/audio/stream_player.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace hosts::audio {
namespace {

using std::chrono::milliseconds;

constexpr int kRate = 8000;
constexpr std::size_t kBuffer = 160;  // 20 ms
// The margin for the device's jitter, in samples (32 at 8000 a second).
constexpr std::int64_t kMargin = StreamPlayer::kJitterMargin.count() * kRate / 1'000'000'000;

// Samples in `ticks` music-clock ticks, rounded down.
std::int64_t Samples(std::int64_t ticks) { return ticks * 2048 * kRate / 1193182; }

console::ScheduledEntry Entry(int hz, int ticks, console::Nanos run_start, std::int64_t run_ticks) {
  return {{hz, ticks}, run_start, run_ticks};
}

class StreamPlayerTest : public ::testing::Test {
 protected:
  // One device buffer asked for at `at`.
  std::vector<float> Buffer(console::Nanos at, std::size_t count = kBuffer) {
    now = at;
    std::vector<float> out(count);
    player.Render(out.data(), count);
    return out;
  }
  void Queue(console::Nanos at, const console::ScheduledEntry& entry) {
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

  console::Nanos now{0};
  StreamPlayer player{kRate, SquareWave::Shape::kExact, 1, [this] { return now; }};
};

TEST_F(StreamPlayerTest, PlaysARunBackToBackCountingFromItsStartToTheSample) {
  EXPECT_EQ(Buffer(console::Nanos(0)), std::vector<float>(kBuffer, 0.0f));  // idle: silence
  Queue(console::Nanos(0), Entry(1000, 7, console::Nanos(0), 0));
  Queue(console::Nanos(0), Entry(0, 3, console::Nanos(0), 7));
  Queue(console::Nanos(0), Entry(2000, 11, console::Nanos(0), 10));
  // Queued as the buffer before was asked for: the run starts after the margin.
  const std::vector<bool> got = Sounding(Buffer(milliseconds(20), 400));
  std::vector<bool> want = Span(400, kMargin, kMargin + Samples(7));
  const std::vector<bool> third = Span(400, kMargin + Samples(10), kMargin + Samples(21));
  for (std::size_t i = 0; i < want.size(); ++i) want[i] = want[i] || third[i];
  EXPECT_EQ(got, want);
  EXPECT_EQ(player.Rendered(), static_cast<std::int64_t>(kBuffer + 400));
}

TEST_F(StreamPlayerTest, RunsQueuedInQuickSuccessionFollowEachOtherAsTheGameQueuedThem) {
  Buffer(console::Nanos(0));
  // Two tones of 3 ticks, each queued when the one before has played: each its own run,
  // heard a steady time after it was queued.
  const console::Nanos first = milliseconds(5);
  const console::Nanos second = first + console::MusicTicksToNanos(3);
  Queue(first, Entry(1000, 3, first, 0));
  Queue(second, Entry(1500, 3, second, 0));
  const std::int64_t a = kMargin + 5 * kRate / 1000;  // 5 ms into the buffer
  const std::int64_t b = kMargin + second.count() * kRate / 1'000'000'000;
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, a, b + Samples(3)));
  EXPECT_EQ(a + Samples(3), b);  // no gap between them
}

TEST_F(StreamPlayerTest, ARunThatComesWhileAnotherPlaysFollowsIt) {
  Buffer(console::Nanos(0));
  Queue(console::Nanos(0), Entry(1000, 4, console::Nanos(0), 0));
  Queue(console::Nanos(1000), Entry(1000, 4, console::Nanos(1000), 0));
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, kMargin, kMargin + 2 * Samples(4)));
}

TEST_F(StreamPlayerTest, AnEntryOfTheRunThatComesLateSoundsInFullAtOnceAndItsRunFollows) {
  Buffer(console::Nanos(0));
  Queue(console::Nanos(0), Entry(1000, 5, console::Nanos(0), 0));
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, kMargin, kMargin + Samples(5)));
  // The next entries of the run come 5 ms into the next buffer period, long after their
  // place: they start the next buffer, one after the other, their lengths counted from the
  // start of the run.
  Queue(milliseconds(25), Entry(1500, 5, console::Nanos(0), 5));
  Queue(milliseconds(25), Entry(2000, 5, console::Nanos(0), 10));
  EXPECT_EQ(Sounding(Buffer(milliseconds(40))), Span(kBuffer, 0, Samples(15) - Samples(5)));
}

TEST_F(StreamPlayerTest, SilencingStopsTheSoundingEntryAtOnce) {
  Buffer(console::Nanos(0));
  Queue(console::Nanos(0), Entry(1000, 5000, console::Nanos(0), 0));
  EXPECT_EQ(Sounding(Buffer(milliseconds(20))), Span(kBuffer, kMargin, kBuffer));
  player.Silenced(console::Nanos(0));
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
  Buffer(console::Nanos(0));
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
  Buffer(console::Nanos(0));
  Queue(console::Nanos(0), Entry(1000, 3, console::Nanos(0), 0));
  const std::vector<bool> first = Sounding(Buffer(milliseconds(20)));
  // 300 ms later the next sound; the requests in between come up to 2 ms early or late.
  const console::Nanos jitter[] = {milliseconds(2), -milliseconds(2), milliseconds(1),
                                   console::Nanos(0)};
  std::int64_t second_at = -1;
  for (int k = 2; k <= 20; ++k) {
    const console::Nanos asked = milliseconds(20 * k) + jitter[k % 4];
    if (k == 15) Queue(milliseconds(300), Entry(1500, 3, milliseconds(300), 0));
    const std::vector<bool> got = Sounding(Buffer(asked));
    for (std::size_t i = 0; i < got.size() && second_at < 0; ++i) {
      if (got[i]) second_at = static_cast<std::int64_t>(kBuffer) * k + static_cast<std::int64_t>(i);
    }
  }
  EXPECT_TRUE(first[kMargin]);
  EXPECT_EQ(second_at, static_cast<std::int64_t>(kBuffer) + kMargin + 300 * kRate / 1000);
}

// Where each stretch of sound starts and ends, in samples from the session's first buffer.
using Stretches = std::vector<std::pair<std::int64_t, std::int64_t>>;

class StreamPlayerOnADeviceThatDropsOut : public StreamPlayerTest {
 protected:
  // The device asks every 20 ms until `dropout_at`, from then on `dropout` later (it ran dry
  // once); renders `buffers` buffers, queueing `queue(k)` before buffer k is asked for.
  Stretches Play(int buffers, int dropout_at, console::Nanos dropout,
                 const std::function<void(int)>& queue) {
    Stretches found;
    bool in_sound = false;
    for (int k = 0; k < buffers; ++k) {
      queue(k);
      const console::Nanos asked =
          milliseconds(20 * k) + (k >= dropout_at ? dropout : console::Nanos(0));
      const std::vector<bool> got = Sounding(Buffer(asked));
      for (std::size_t i = 0; i < got.size(); ++i) {
        const std::int64_t at =
            static_cast<std::int64_t>(kBuffer) * k + static_cast<std::int64_t>(i);
        if (got[i] && !in_sound) found.emplace_back(at, at);
        if (got[i]) found.back().second = at + 1;
        in_sound = got[i];
      }
    }
    return found;
  }
  // A tune queued at once at time 0: a tone of 250 ticks, a rest of 20, a tone of 50, a
  // rest of 20 and a tone of 50.
  void QueueTuneWithRests() {
    const int tune[][2] = {{1000, 250}, {0, 20}, {1500, 50}, {0, 20}, {1000, 50}};
    std::int64_t at = 0;
    for (const auto& [hz, ticks] : tune) {
      Queue(console::Nanos(0), Entry(hz, ticks, console::Nanos(0), at));
      at += ticks;
    }
  }
  // The sample that holds the game's time `t`: one buffer and the margin after it.
  static std::int64_t Place(console::Nanos t) {
    return static_cast<std::int64_t>(kBuffer) + kMargin + t.count() * kRate / 1'000'000'000;
  }
};

TEST_F(StreamPlayerOnADeviceThatDropsOut, TheNextRunAfterASilenceIsInItsPlaceAgain) {
  const console::Nanos dropout = milliseconds(5);
  const Stretches heard = Play(40, 10, dropout, [&](int k) {
    if (k == 0) Queue(console::Nanos(0), Entry(1000, 233, console::Nanos(0), 0));  // 400 ms
    if (k == 30) Queue(milliseconds(600), Entry(1500, 30, milliseconds(600), 0));
  });
  ASSERT_EQ(heard.size(), 2u);
  // The tone that sounded through the dropout keeps every sample; the device plays what
  // follows 5 ms later, so the next run is placed 5 ms earlier in the stream, to be heard
  // in its place.
  EXPECT_EQ(heard[0],
            std::make_pair(Place(console::Nanos(0)), Place(console::Nanos(0)) + Samples(233)));
  const std::int64_t back = dropout.count() * kRate / 1'000'000'000;
  EXPECT_EQ(heard[1].first, Place(milliseconds(600)) - back);
  EXPECT_EQ(heard[1].second - heard[1].first, Samples(30));
  EXPECT_EQ(player.Dropouts(), 1);
}

TEST_F(StreamPlayerOnADeviceThatDropsOut, ATuneMakesUpADropoutInItsNextRest) {
  const console::Nanos dropout = milliseconds(5);
  const Stretches heard = Play(40, 5, dropout, [&](int k) {
    if (k == 0) QueueTuneWithRests();
  });
  ASSERT_EQ(heard.size(), 3u);
  const std::int64_t back = dropout.count() * kRate / 1'000'000'000;
  const std::int64_t start = Place(console::Nanos(0));
  EXPECT_EQ(heard[0], std::make_pair(start, start + Samples(250)));
  // The first rest is shorter by the dropout; the notes after it are where they belong.
  EXPECT_EQ(heard[1], std::make_pair(start + Samples(270) - back, start + Samples(320) - back));
  EXPECT_EQ(heard[2], std::make_pair(start + Samples(340) - back, start + Samples(390) - back));
  EXPECT_EQ(player.Dropouts(), 1);
}

TEST_F(StreamPlayerOnADeviceThatDropsOut, ALongDropoutIsMadeUpOverRestsEachKeptHalf) {
  const console::Nanos dropout = milliseconds(25);  // 200 samples; each rest is 274
  const Stretches heard = Play(40, 5, dropout, [&](int k) {
    if (k == 0) QueueTuneWithRests();
  });
  ASSERT_EQ(heard.size(), 3u);
  const std::int64_t start = Place(console::Nanos(0));
  const std::int64_t half_rest = (Samples(270) - Samples(250)) / 2;
  EXPECT_EQ(heard[1].first, start + Samples(270) - half_rest);
  EXPECT_EQ(heard[2].first, start + Samples(340) - 200);
  EXPECT_EQ(heard[2].second, start + Samples(390) - 200);
}

TEST_F(StreamPlayerOnADeviceThatDropsOut, RequestsThatComeLateWhileSilentAreNoDropout) {
  // Long after a sound, the device's pace moves by the same 5 ms: nothing was heard in the
  // meantime, so nothing dropped out; the next sound is still in its place.
  const Stretches heard = Play(40, 20, milliseconds(5), [&](int k) {
    if (k == 0) Queue(console::Nanos(0), Entry(1000, 3, console::Nanos(0), 0));
    if (k == 35) Queue(milliseconds(700), Entry(1500, 3, milliseconds(700), 0));
  });
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[1].first, Place(milliseconds(700)) - 5 * kRate / 1000);
  EXPECT_EQ(player.Dropouts(), 0);
}

// The first sample of a sound queued as a session begins, on a player that allows for
// `settling`, with the session's requests at `asked`.
std::int64_t FirstSoundOfASession(StreamPlayer::Settling settling,
                                  const std::vector<console::Nanos>& asked) {
  console::Nanos now{0};
  StreamPlayer player{kRate, SquareWave::Shape::kExact, 1, [&now] { return now; }};
  player.AllowForSettling(settling);
  player.EndSession();
  now = milliseconds(98);
  player.BeginSession();
  player.Queued(Entry(1000, 5000, milliseconds(98), 0));
  std::vector<float> out(kBuffer);
  for (std::size_t k = 0; k < asked.size(); ++k) {
    now = asked[k];
    player.Render(out.data(), out.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
      if (out[i] != 0) return static_cast<std::int64_t>(k * kBuffer + i);
    }
  }
  return -1;
}

TEST(StreamPlayerSettling, AStreamThatStartsWithABurstHasItsFirstSoundLateRatherThanEarly) {
  const console::Nanos allowance = milliseconds(20);
  const std::int64_t later = allowance.count() * kRate / 1'000'000'000;
  std::vector<console::Nanos> burst = {milliseconds(100), std::chrono::microseconds(100'500)};
  std::vector<console::Nanos> steady = {milliseconds(100), milliseconds(120)};
  for (int k = 1; k < 10; ++k) {
    burst.push_back(burst[1] + milliseconds(20 * k));
    steady.push_back(steady[1] + milliseconds(20 * k));
  }
  const std::int64_t plain = FirstSoundOfASession({}, burst);
  ASSERT_GE(plain, 0);
  EXPECT_EQ(FirstSoundOfASession({allowance, true}, burst), plain + later);
  EXPECT_EQ(FirstSoundOfASession({allowance, false}, burst), plain + later);
  // Without a burst, only a device that always settles allows for it.
  const std::int64_t plain_steady = FirstSoundOfASession({}, steady);
  EXPECT_EQ(FirstSoundOfASession({allowance, true}, steady), plain_steady);
  EXPECT_EQ(FirstSoundOfASession({allowance, false}, steady), plain_steady + later);
}

TEST_F(StreamPlayerTest, ASessionBegunInTheMiddleOfATuneLeavesOutTheToneItCutOff) {
  Buffer(console::Nanos(0));
  // A tune of three tones of 100 ticks (172 ms each), queued at once as background music.
  for (int n = 0; n < 3; ++n) {
    Queue(console::Nanos(0), Entry(1000 + 500 * n, 100, console::Nanos(0), 100 * n));
  }
  Buffer(milliseconds(20));
  player.EndSession();      // the device went away in the first tone
  now = milliseconds(250);  // and is back in the middle of the second
  player.BeginSession();
  const console::Nanos third = console::MusicTicksToNanos(200);
  std::int64_t first_sound = -1;
  std::int64_t sounding = 0;
  for (int k = 0; k < 30; ++k) {
    const std::vector<bool> got = Sounding(Buffer(milliseconds(250) + milliseconds(20 * k)));
    for (std::size_t i = 0; i < got.size(); ++i) {
      if (!got[i]) continue;
      if (first_sound < 0)
        first_sound = static_cast<std::int64_t>(kBuffer) * k + static_cast<std::int64_t>(i);
      ++sounding;
    }
  }
  // Nothing of the second tone; the third whole, at its place on the new session's line
  // (a buffer asked for at T holds the sound from T less one buffer and the margin).
  const console::Nanos first_buffer_holds =
      milliseconds(250) - milliseconds(20) - StreamPlayer::kJitterMargin;
  EXPECT_EQ(first_sound, (third - first_buffer_holds).count() * kRate / 1'000'000'000);
  EXPECT_EQ(sounding, Samples(300) - Samples(200));
}

}  // namespace
}  // namespace hosts::audio
