// SPDX-License-Identifier: MIT
#include "console/loudspeaker.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "console/fatal_error.h"
#include "console/sound_test_clock.h"

namespace console {
namespace {

class LoudspeakerTest : public ::testing::Test {
 protected:
  LoudspeakerTest() { speaker.AddSink(sink); }
  ~LoudspeakerTest() override { speaker.RemoveSink(sink); }

  SoundTestClock clock;
  Loudspeaker speaker{clock};
  RecordingSink sink;
};

std::string Notes(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += "A";
  return text;
}

TEST_F(LoudspeakerTest, LowNoteAtTempo120PlaysInTheForeground) {
  // "o0l3a": A at 110 Hz for 348 ticks, then 49 ticks of silence; returns when played out.
  speaker.PlayMusic("o0l3a");
  EXPECT_EQ(sink.Entries(), (std::vector<MusicEntry>{{110, 348}, {0, 49}}));
  EXPECT_EQ(sink.queued[0].Start(), Nanos(0));
  EXPECT_EQ(sink.queued[1].Start(), TicksFromStart(348));
  EXPECT_EQ(clock.Now(), TicksFromStart(397));
  EXPECT_TRUE(speaker.Queued().empty());
  for (const SoundTestClock::Wait& wait : clock.Waits()) {
    EXPECT_EQ(wait.why, TimeSource::WaitFor::kSound);
  }
}

TEST_F(LoudspeakerTest, ForegroundUntilAStringChoosesTheBackground) {
  speaker.PlayMusic("A");  // 262 + 37 ticks
  EXPECT_EQ(clock.Now(), TicksFromStart(299));
  const Nanos before = clock.Now();
  speaker.PlayMusic("MB A");
  EXPECT_EQ(clock.Now(), before);  // queued, not waited for
  speaker.PlayMusic("A");          // sets no mode: still the background
  EXPECT_EQ(clock.Now(), before);
  EXPECT_EQ(speaker.Queued().size(), 4u);
  speaker.PlayMusic("MF");  // foreground again: waits until the queue has played out
  EXPECT_EQ(clock.Now(), TicksFromStart(3 * 299));  // one run: the tunes followed each other
  EXPECT_FALSE(speaker.State().background);
}

TEST_F(LoudspeakerTest, NineteenBackgroundNotesFitTwentyMakePlayMusicWait) {
  speaker.PlayMusic("MB" + Notes(19));
  EXPECT_EQ(clock.Now(), Nanos(0));
  EXPECT_EQ(speaker.Queued().size(), 38u);

  speaker.DropQueued();
  speaker.PlayMusic("MB" + Notes(20));
  // 40 entries: the first sounds, 38 wait, and the last waits until the driver takes the
  // second, when the first note's sounding part (262 ticks) has played.
  const Nanos restart = Nanos(0);
  EXPECT_EQ(clock.Now(), restart + TicksFromStart(262));
  EXPECT_EQ(speaker.Queued().size(), 39u);  // the gap sounding and 38 waiting
  EXPECT_EQ(sink.queued.size(), 38u + 40u);
}

TEST_F(LoudspeakerTest, TenthOfATickToneSoundsForThreeTicksBehindABackgroundTune) {
  speaker.PlayMusic("MB A");
  speaker.Tone(1000, 0.1);
  EXPECT_EQ(clock.Now(), Nanos(0));
  ASSERT_EQ(sink.queued.size(), 3u);
  EXPECT_EQ(sink.queued[2].entry, (MusicEntry{1000, 3}));
  EXPECT_EQ(sink.queued[2].Start(), TicksFromStart(299));  // after the tune
}

TEST_F(LoudspeakerTest, ForegroundToneWaitsForWhatIsQueuedThenReturnsAtOnce) {
  // The rising sweep's way: each tone after the one before it, without a gap, even with
  // the moment the game takes between two tones.
  speaker.Tone(200, 0.1);
  EXPECT_EQ(clock.Now(), Nanos(0));
  clock.Advance(std::chrono::microseconds(1));
  speaker.Tone(300, 0.1);
  EXPECT_EQ(clock.Now(), TicksFromStart(3));
  clock.Advance(std::chrono::microseconds(1));
  speaker.Tone(400, 0.1);
  EXPECT_EQ(clock.Now(), TicksFromStart(6));
  ASSERT_EQ(sink.queued.size(), 3u);
  EXPECT_EQ(sink.queued[2].run_start, Nanos(0));
  EXPECT_EQ(sink.queued[2].run_ticks, 6);
  EXPECT_EQ(speaker.Queued().size(), 1u);
}

TEST_F(LoudspeakerTest, AWakeLeadQueuesEachForegroundToneThatMuchBeforeTheLastOneEnds) {
  // The rising sweep in real time: the game runs at most the lead ahead of the sound, and
  // every tone still follows the one before it in one run.
  for (const Nanos lead : {std::chrono::milliseconds(2), std::chrono::milliseconds(10)}) {
    SoundTestClock time;
    Loudspeaker sweep(time);
    RecordingSink heard;
    sweep.AddSink(heard);
    sweep.SetWakeLead(lead);
    for (int f = 200; f <= 6000; f += 100) {
      sweep.Tone(f, 0.1);
      time.Advance(std::chrono::microseconds(1));  // the game's own moment between two
    }
    sweep.RemoveSink(heard);
    ASSERT_EQ(heard.queued.size(), 59u);
    for (std::size_t i = 0; i < heard.queued.size(); ++i) {
      EXPECT_EQ(heard.queued[i].run_start, Nanos(0)) << i;
      EXPECT_EQ(heard.queued[i].run_ticks, static_cast<std::int64_t>(3 * i)) << i;
    }
    for (const SoundTestClock::Wait& wait : time.Waits()) {
      EXPECT_EQ(wait.why, TimeSource::WaitFor::kSound);
      // Each wait ends the lead before the queue plays out: a whole number of tones.
      const Nanos played_out = wait.deadline + lead;
      bool on_a_tone_end = false;
      for (int n = 1; n <= 59; ++n) on_a_tone_end |= played_out == TicksFromStart(3 * n);
      EXPECT_TRUE(on_a_tone_end) << wait.deadline.count();
    }
    EXPECT_GE(time.Now() + lead, TicksFromStart(3 * 58));
  }
}

// Virtual time whose wake-ups for sound come late by the given amounts, in turn.
class LateWakingClock final : public TimeSource {
 public:
  explicit LateWakingClock(std::vector<Nanos> lateness) : lateness_(std::move(lateness)) {}
  Nanos Now() const override { return now_; }
  void WaitUntil(Nanos deadline, WaitFor) override {
    const Nanos late = lateness_.empty() ? Nanos(0) : lateness_[next_++ % lateness_.size()];
    now_ = std::max(now_, deadline + late);
  }
  double HostTimeOfDay() const override { return 36000; }

 private:
  Nanos now_{0};
  std::vector<Nanos> lateness_;
  std::size_t next_ = 0;
};

TEST_F(LoudspeakerTest, TheWakeLeadFollowsHowLateWakeUpsHaveBeen) {
  using std::chrono::milliseconds;
  // Wake-ups 30 ms late, and now and then one 50 ms late, against a least lead of 10 ms: the
  // first late ones break the sweep, then the lead has grown and it stays one run.
  LateWakingClock time({milliseconds(30), milliseconds(30), milliseconds(50)});
  Loudspeaker sweep(time);
  RecordingSink heard;
  sweep.AddSink(heard);
  sweep.SetWakeLead(milliseconds(10));
  for (int n = 0; n < 400; ++n) sweep.Tone(200 + 10 * n, 0.1);
  sweep.RemoveSink(heard);
  ASSERT_EQ(heard.queued.size(), 400u);
  std::size_t runs = 1;
  std::size_t last_break = 0;
  for (std::size_t i = 1; i < heard.queued.size(); ++i) {
    if (heard.queued[i].run_start != heard.queued[i - 1].run_start) {
      ++runs;
      last_break = i;
    }
  }
  EXPECT_LE(runs, 3u);
  EXPECT_LT(last_break, 20u);  // only at the start, while the lead grew
  EXPECT_GE(sweep.WakeLead(), milliseconds(55));
  EXPECT_LE(sweep.WakeLead(), Loudspeaker::kMostWakeLead);
}

TEST_F(LoudspeakerTest, TheWakeLeadShrinksBackWhenWakeUpsComeOnTime) {
  using std::chrono::milliseconds;
  std::vector<Nanos> lateness(200, Nanos(0));
  lateness[0] = milliseconds(40);
  LateWakingClock time(lateness);
  Loudspeaker sweep(time);
  sweep.SetWakeLead(milliseconds(10));
  // Tones of 33 music-clock ticks (57 ms), each waited for but the first.
  sweep.Tone(440, 1);
  sweep.Tone(440, 1);  // the one late wake-up
  EXPECT_EQ(sweep.WakeLead(), milliseconds(70));
  for (int n = 0; n < 150; ++n) sweep.Tone(440, 1);
  EXPECT_LT(sweep.WakeLead(), milliseconds(11));
  EXPECT_GE(sweep.WakeLead(), milliseconds(10));
}

TEST_F(LoudspeakerTest, AWakeLeadLeavesTheEndOfAForegroundTuneWhereItIs) {
  speaker.SetWakeLead(std::chrono::milliseconds(10));
  speaker.PlayMusic("o0l3a");
  EXPECT_EQ(clock.Now(), TicksFromStart(397));
}

TEST_F(LoudspeakerTest, ToneOfDurationZeroStopsAllSoundAndEmptiesTheQueue) {
  speaker.PlayMusic("MB AAA");
  clock.Advance(TicksFromStart(100));
  speaker.Tone(440, 0);
  EXPECT_TRUE(speaker.Queued().empty());
  EXPECT_EQ(sink.silenced, (std::vector<Nanos>{TicksFromStart(100)}));
  EXPECT_EQ(sink.queued.size(), 6u);  // nothing more was queued
}

TEST_F(LoudspeakerTest, DropQueuedSilencesAndKeepsTheMusicState) {
  speaker.PlayMusic("MB T200 O2 L8 AAAA");
  speaker.DropQueued();
  EXPECT_TRUE(speaker.Queued().empty());
  EXPECT_EQ(sink.silenced.size(), 1u);
  EXPECT_EQ(speaker.State(), (MusicState{200, 2, 8, Articulation::kNormal, true}));
  // The next tune starts at once, not behind what was dropped.
  clock.Advance(Nanos(1000));
  speaker.PlayMusic("A");
  EXPECT_EQ(sink.queued.back().run_start, Nanos(1000));
}

TEST_F(LoudspeakerTest, BeepQueuesAShortToneWithoutWaiting) {
  speaker.Beep();
  speaker.Beep();
  EXPECT_EQ(clock.Now(), Nanos(0));
  ASSERT_EQ(sink.queued.size(), 4u);
  EXPECT_GT(sink.queued[0].entry.frequency, 0);
  EXPECT_EQ(sink.queued[1].entry.frequency, 0);  // two beeps stay apart
  EXPECT_LT(sink.queued[0].End(), std::chrono::milliseconds(500));
}

TEST_F(LoudspeakerTest, ABrokenStringStopsWithAMessage) {
  EXPECT_THROW(speaker.PlayMusic("MB AAB#"), FatalError);
}

TEST(ToneTicks, OneAndAHalfTimesTwentyTwoTimesTheDurationRounded) {
  struct Case {
    double duration;
    int ticks;
  };
  const Case cases[] = {{0.1, 3},  {0.5, 16},       {1, 33},        {18.2, 600},
                        {0.01, 0}, {0.03, 1},       {2.5, 82},      {1e9, 65535},
                        {0, 0},    {1985.9, 65535}, {1985.8, 65532}};
  for (const Case& c : cases) EXPECT_EQ(ToneTicks(c.duration), c.ticks) << c.duration;
}

TEST_F(LoudspeakerTest, ToneRefusesFrequenciesAndDurationsOutOfRange) {
  for (const double frequency : {36.4, 32767.6, -1.0, 1e9, std::nan("")}) {
    EXPECT_THROW(speaker.Tone(frequency, 1), FatalError) << frequency;
  }
  EXPECT_THROW(speaker.Tone(440, -0.5), FatalError);
  EXPECT_THROW(speaker.Tone(440, std::nan("")), FatalError);
  EXPECT_TRUE(sink.queued.empty());
  // The ends of the range, rounded to whole Hz, and silence are fine.
  speaker.PlayMusic("MB");
  speaker.Tone(36.5, 1);
  speaker.Tone(32767, 1);
  speaker.Tone(0, 1);
  speaker.Tone(440, 0.01);  // rounds to no tick at all, but still sounds for one
  EXPECT_EQ(sink.Entries(), (std::vector<MusicEntry>{{37, 33}, {32767, 33}, {0, 33}, {440, 1}}));
}

}  // namespace
}  // namespace console
