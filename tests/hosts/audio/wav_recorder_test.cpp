#include "hosts/audio/wav_recorder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "console/fatal_error.h"
#include "console/loudspeaker.h"
#include "console/sound_test_clock.h"
#include "hosts/audio/wav_file.h"

namespace console::audio {
namespace {

using std::chrono::milliseconds;

constexpr int kRate = 44100;

// The sample at which `ticks` music-clock ticks after a start at sample `origin` fall.
std::int64_t SampleAt(std::int64_t origin, std::int64_t ticks) {
  // ticks / (1193182 / 2048) seconds, in whole samples, rounded down.
  return origin + ticks * 2048 * kRate / 1193182;
}

class WavRecorderTest : public ::testing::Test {
 protected:
  WavRecorderTest() {
    path = (std::filesystem::temp_directory_path() /
            ("tarvo-wav-test-" + std::to_string(::getpid()) + ".wav"))
               .string();
  }
  ~WavRecorderTest() override { std::filesystem::remove(path); }

  std::string path;
  SoundTestClock clock;
  Loudspeaker speaker{clock};
};

TEST_F(WavRecorderTest, ATuneIsRecordedWithEachEntrysFrequencyAndLengthToTheSample) {
  WavRecorder recorder(path, kRate);
  speaker.AddSink(recorder);
  clock.Advance(milliseconds(500));  // the silence before the tune stays in its place
  speaker.PlayMusic("T120 L8 O2 C E G P8 MS A");
  const Nanos end = clock.Now() + milliseconds(250);
  recorder.Finish(end);
  speaker.RemoveSink(recorder);

  const WavFile wav = ReadWav(path);
  EXPECT_EQ(wav.riff, "RIFF");
  EXPECT_EQ(wav.wave, "WAVE");
  EXPECT_EQ(wav.fmt, "fmt ");
  EXPECT_EQ(wav.data, "data");
  EXPECT_EQ(wav.fmt_size, 16u);
  EXPECT_EQ(wav.format, 1);  // PCM
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.rate, 44100u);
  EXPECT_EQ(wav.byte_rate, 88200u);
  EXPECT_EQ(wav.block_align, 2);
  EXPECT_EQ(wav.bits, 16);
  EXPECT_EQ(wav.data_size, wav.samples.size() * 2);
  EXPECT_EQ(wav.riff_size, wav.file_bytes - 8);
  EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size()), end.count() * kRate / 1'000'000'000);

  // Eighth notes at tempo 120: 100 units, 7/8 sounding (130 ticks) and 1/8 of gap (18);
  // the rest P8 is 150 ticks; staccato sounds 3/4 (112 ticks) and leaves 1/4 (37).
  const MusicEntry expected[] = {{262, 130}, {0, 18},  {330, 130}, {0, 18}, {392, 130},
                                 {0, 18},    {0, 150}, {440, 112}, {0, 37}};
  const std::int64_t origin = kRate / 2;
  for (std::int64_t i = 0; i < origin; ++i) ASSERT_EQ(wav.samples[i], 0) << i;
  std::int64_t ticks = 0;
  for (const MusicEntry& e : expected) {
    const std::int64_t from = SampleAt(origin, ticks);
    const std::int64_t to = SampleAt(origin, ticks + e.ticks);
    ticks += e.ticks;
    int changes = 0;
    for (std::int64_t i = from; i < to; ++i) {
      if (e.frequency == 0) {
        ASSERT_EQ(wav.samples[i], 0) << "silence at sample " << i;
      } else {
        ASSERT_NE(wav.samples[i], 0) << e.frequency << " Hz at sample " << i;
        if (i > from && (wav.samples[i] > 0) != (wav.samples[i - 1] > 0)) ++changes;
      }
    }
    if (e.frequency != 0) {
      // Two sign changes a period.
      const double measured = changes / 2.0 / (static_cast<double>(to - from) / kRate);
      EXPECT_NEAR(measured, e.frequency, e.frequency * 0.02) << e.frequency;
    }
  }
  for (std::size_t i = static_cast<std::size_t>(SampleAt(origin, ticks)); i < wav.samples.size();
       ++i) {
    ASSERT_EQ(wav.samples[i], 0) << i;
  }
}

TEST_F(WavRecorderTest, TheHeaderIsRightWhileTheRecordingGoesOn) {
  WavRecorder recorder(path, kRate);
  speaker.AddSink(recorder);
  speaker.PlayMusic("MB L16 CDEFGAB");
  const WavFile wav = ReadWav(path);
  EXPECT_GT(wav.samples.size(), 0u);
  EXPECT_EQ(wav.data_size, wav.file_bytes - 44);
  EXPECT_EQ(wav.riff_size, wav.file_bytes - 8);
  speaker.RemoveSink(recorder);
}

TEST_F(WavRecorderTest, SilencingCutsOffWhatWasQueuedAndTheEndPadsSilence) {
  WavRecorder recorder(path, kRate);
  speaker.AddSink(recorder);
  speaker.PlayMusic("MB T60 L1 A");  // four seconds
  clock.Advance(milliseconds(100));
  speaker.DropQueued();
  clock.Advance(milliseconds(200));
  recorder.Finish(clock.Now());
  speaker.RemoveSink(recorder);

  const WavFile wav = ReadWav(path);
  const std::size_t cut = kRate / 10;
  ASSERT_EQ(wav.samples.size(), static_cast<std::size_t>(kRate * 3 / 10));
  for (std::size_t i = 0; i < cut; ++i) ASSERT_NE(wav.samples[i], 0) << i;
  for (std::size_t i = cut; i < wav.samples.size(); ++i) ASSERT_EQ(wav.samples[i], 0) << i;
  EXPECT_EQ(wav.data_size, wav.samples.size() * 2);
}

TEST_F(WavRecorderTest, AFileThatCannotBeWrittenIsRefused) {
  EXPECT_THROW(WavRecorder("/nonexistent-directory/sound.wav"), FatalError);
}

}  // namespace
}  // namespace console::audio
