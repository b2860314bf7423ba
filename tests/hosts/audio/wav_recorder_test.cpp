// SPDX-License-Identifier: MIT
#include "hosts/audio/wav_recorder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "console/fatal_error.h"
#include "console/loudspeaker.h"
#include "console/sound_test_clock.h"
#include "hosts/audio/wav_file.h"
#include "support/memory_recording_file.h"

namespace hosts::audio {
namespace {

using std::chrono::milliseconds;

// Exercises WavRecorder, which turns what a Loudspeaker plays into a 16-bit mono WAV file. A
// typical test attaches the recorder as a sink, plays music, moves a test clock, calls Finish with
// the end time, detaches the sink, then parses the bytes and compares header and samples. Failure
// cases run against an in-memory disk with limited room, or against a real file under a size limit
// set in a child process. There a recording that began keeps a consistent file, while one that
// could not begin throws FatalError.
constexpr int kRate = 44100;

// The sample at which `ticks` music-clock ticks after a start at sample `origin` fall.
std::int64_t SampleAt(std::int64_t origin, std::int64_t ticks) {
  // ticks / (1193182 / 2048) seconds, in whole samples, rounded down.
  return origin + ticks * 2048 * kRate / 1193182;
}

class WavRecorderTest : public ::testing::Test {
 protected:
  WavRecorderTest() {
    // The process id keeps test programs running at the same time from writing to one file.
    path = (std::filesystem::temp_directory_path() /
            ("tarvo-wav-test-" + std::to_string(::getpid()) + ".wav"))
               .string();
  }
  ~WavRecorderTest() override { std::filesystem::remove(path); }

  std::string path;
  console::SoundTestClock clock;
  // Built from clock, so it has to stay declared after it.
  console::Loudspeaker speaker{clock};
};

TEST_F(WavRecorderTest, ATuneIsRecordedWithEachEntrysFrequencyAndLengthToTheSample) {
  WavRecorder recorder(path, kRate);
  speaker.AddSink(recorder);
  clock.Advance(milliseconds(500));  // the silence before the tune stays in its place
  speaker.PlayMusic("T120 L8 O2 C E G P8 MS A");
  // A quarter of a second past the tune, so that Finish has a silent tail to write.
  const console::Nanos end = clock.Now() + milliseconds(250);
  recorder.Finish(end);
  // The speaker belongs to the fixture and outlives the local recorder, so the sink is detached
  // before the recorder goes.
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
  // The RIFF size leaves out the 8 bytes of the "RIFF" tag and of the size field itself.
  EXPECT_EQ(wav.riff_size, wav.file_bytes - 8);
  EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size()), end.count() * kRate / 1'000'000'000);

  // Eighth notes at tempo 120: 100 units, 7/8 sounding (130 ticks) and 1/8 of gap (18);
  // the rest P8 is 150 ticks; staccato sounds 3/4 (112 ticks) and leaves 1/4 (37).
  const console::MusicEntry expected[] = {{262, 130}, {0, 18},  {330, 130}, {0, 18}, {392, 130},
                                          {0, 18},    {0, 150}, {440, 112}, {0, 37}};
  // The 500 ms of silence before the tune: 22050 samples.
  const std::int64_t origin = kRate / 2;
  for (std::int64_t i = 0; i < origin; ++i) ASSERT_EQ(wav.samples[i], 0) << i;
  std::int64_t ticks = 0;
  for (const console::MusicEntry& e : expected) {
    // Both ends come from the running tick total, so rounding does not add up from entry to entry.
    // The first note, 130 ticks, covers samples 22050 to 31890 (9840 samples), and the gap after
    // it ends at 33252, which is 148 ticks from the origin.
    const std::int64_t from = SampleAt(origin, ticks);
    const std::int64_t to = SampleAt(origin, ticks + e.ticks);
    ticks += e.ticks;
    int changes = 0;
    for (std::int64_t i = from; i < to; ++i) {
      if (e.frequency == 0) {
        ASSERT_EQ(wav.samples[i], 0) << "silence at sample " << i;
      } else {
        ASSERT_NE(wav.samples[i], 0) << e.frequency << " Hz at sample " << i;
        // The first sample of a note is not compared with the one before it, which belongs to the
        // previous entry.
        if (i > from && (wav.samples[i] > 0) != (wav.samples[i - 1] > 0)) ++changes;
      }
    }
    if (e.frequency != 0) {
      // Two sign changes a period.
      const double measured = changes / 2.0 / (static_cast<double>(to - from) / kRate);
      // A sign change lost at the edge of a note shifts the result: for 262 Hz over 9840 samples
      // by about 2.2 Hz, within the 5.2 Hz that 2% allows.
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
  // Read before Finish is called, so both the samples and the sizes must already have reached the
  // file.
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
  // Only 100 ms of the note have passed here; the rest of it must not reach the file.
  speaker.DropQueued();
  clock.Advance(milliseconds(200));
  recorder.Finish(clock.Now());
  speaker.RemoveSink(recorder);

  const WavFile wav = ReadWav(path);
  // 100 ms are 4410 samples of tone; the whole 300 ms are 13230. The length is asserted first
  // because the loops index up to it.
  const std::size_t cut = kRate / 10;
  ASSERT_EQ(wav.samples.size(), static_cast<std::size_t>(kRate * 3 / 10));
  for (std::size_t i = 0; i < cut; ++i) ASSERT_NE(wav.samples[i], 0) << i;
  for (std::size_t i = cut; i < wav.samples.size(); ++i) ASSERT_EQ(wav.samples[i], 0) << i;
  EXPECT_EQ(wav.data_size, wav.samples.size() * 2);
}

TEST_F(WavRecorderTest, AFileThatCannotBeWrittenIsRefused) {
  // Nothing is called on the object, so the refusal has to come from the constructor.
  EXPECT_THROW(WavRecorder("/nonexistent-directory/sound.wav"), console::FatalError);
}

// Every header field that counts the file's size agrees with the file's bytes.
void ExpectHeaderCountsTheFile(const WavFile& wav, const std::string& where) {
  // Checked first because file_bytes - 44 would wrap around for a shorter file. A failed ASSERT
  // leaves only this helper; the calling test goes on.
  ASSERT_GE(wav.file_bytes, 44u) << where;
  EXPECT_EQ(wav.data_size, wav.file_bytes - 44) << where;
  EXPECT_EQ(wav.riff_size, wav.file_bytes - 8) << where;
  EXPECT_EQ(wav.file_bytes % 2, 0u) << where << ": half a sample at the end";
}

// The disk fills up while the recording goes on, after any number of bytes: the recording
// stops there and says why, and the file keeps a header that counts exactly its samples.
TEST(WavRecorderOnAFullDisk, TheHeaderCountsExactlyTheSamplesKeptWhereverTheDiskFillsUp) {
  // 44 holds the header alone, 46 one sample, and 45 and 47 end in the middle of one. With room
  // for 45 bytes the file must stay at 44, since its size has to be even and at least the
  // header's. The largest room is still well below the 308,700 bytes of samples in 3.5 seconds.
  const std::size_t rooms[] = {44, 45, 46, 47, 1001, 16427, 16428, 16429, 16430, 100001};
  for (const std::size_t room : rooms) {
    console::SoundTestClock clock;
    console::Loudspeaker speaker{clock};
    // Shared with the recording file, so the test can still look at the disk after handing the
    // file to the recorder.
    auto disk = std::make_shared<testing_support::MemoryDisk>();
    disk->room = room;
    WavRecorder recorder(std::make_unique<testing_support::MemoryRecordingFile>(disk), "full.wav",
                         kRate);
    speaker.AddSink(recorder);
    speaker.PlayMusic("MB T120 L4 CDEFGAB");  // 3.5 seconds: more than any room here
    clock.Advance(std::chrono::seconds(4));
    recorder.Finish(clock.Now());
    speaker.RemoveSink(recorder);

    const std::string where = "room for " + std::to_string(room) + " bytes";
    const WavFile wav = ParseWav(disk->bytes);
    ExpectHeaderCountsTheFile(wav, where);
    // The recorder's own count must leave out samples that did not fit on the disk.
    EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size()), recorder.Samples()) << where;
    EXPECT_LE(disk->bytes.size(), room) << where;
    EXPECT_NE(recorder.Error().find("recording to full.wav stopped"), std::string::npos)
        << where << ": " << recorder.Error();
    EXPECT_NE(recorder.Error().find("No space left on device"), std::string::npos)
        << where << ": " << recorder.Error();
    // The recorder is still alive here, so the file must have been closed by the end of Finish and
    // not by the destructor.
    EXPECT_TRUE(disk->closed && disk->kept) << where;
  }
}

TEST(WavRecorderOnAFullDisk, ARecordingThatCannotBeginIsRefusedAndLeavesNoFile) {
  // No room at all, and one byte less than the 44-byte header needs.
  for (const std::size_t room : {std::size_t{0}, std::size_t{43}}) {
    auto disk = std::make_shared<testing_support::MemoryDisk>();
    disk->room = room;
    EXPECT_THROW(WavRecorder(std::make_unique<testing_support::MemoryRecordingFile>(disk),
                             "full.wav", kRate),
                 console::FatalError);
    EXPECT_TRUE(disk->closed && !disk->kept) << room;
  }
}

TEST(WavRecorderOnAFullDisk, TheOldBytesOfAFileWrittenOverAreGoneFirst) {
  // A disk filled by the last recording has room for the new one once the old one goes.
  console::SoundTestClock clock;
  auto disk = std::make_shared<testing_support::MemoryDisk>();
  disk->bytes.assign(50000, 0xAB);
  // The old bytes use up the whole room. The new file needs 44 + 22050 * 2 = 44144 bytes, which
  // fit only once the old ones are gone; a leftover tail would also make the header sizes disagree
  // with the file.
  disk->room = 50000;
  WavRecorder recorder(std::make_unique<testing_support::MemoryRecordingFile>(disk), "old.wav",
                       kRate);
  // No speaker is attached, so the half second is pure silence.
  recorder.Finish(std::chrono::milliseconds(500));
  EXPECT_EQ(recorder.Error(), "");
  const WavFile wav = ParseWav(disk->bytes);
  ExpectHeaderCountsTheFile(wav, "written over");
  EXPECT_EQ(wav.samples.size(), static_cast<std::size_t>(kRate / 2));
}

// The same on a real disk: the largest file allowed (RLIMIT_FSIZE, with SIGXFSZ ignored)
// makes writes fail part of the way, as a full disk does. `record` runs in a child process,
// which alone gets the limit; what it returns (the recorder's words) comes back.
std::string WithFileSizeLimit(rlim_t bytes, const std::function<std::string()>& record) {
  int words[2];
  if (::pipe(words) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(words[0]);
    // By default SIGXFSZ ends the process; ignored, it lets the write fail with an error the
    // recorder can report.
    std::signal(SIGXFSZ, SIG_IGN);
    // Lowering the hard limit as well cannot be undone by an ordinary process, hence the child.
    const rlimit limit{bytes, bytes};
    std::string said = setrlimit(RLIMIT_FSIZE, &limit) == 0 ? record() : "no limit";
    const ssize_t ignored = ::write(words[1], said.data(), said.size());
    static_cast<void>(ignored);
    // Leaves without running destructors or exit handlers: the child's copy of the fixture would
    // otherwise remove the file the parent is about to read.
    std::_Exit(0);
  }
  ::close(words[1]);
  std::string said;
  char buffer[256];
  // The end of the pipe is seen only when no write end is open, which is why the parent closes its
  // own copy before reading.
  for (ssize_t n; (n = ::read(words[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  ::close(words[0]);
  // The child is waited for after the pipe is drained; the other way round, a child blocked on a
  // full pipe would never finish.
  int status = 0;
  ::waitpid(child, &status, 0);
  return said;
}

TEST_F(WavRecorderTest, AtTheFileSizeLimitAFailedWriteCutsTheFileBackToTheSamplesCounted) {
  // The lambda runs on the child's copy of the fixture, so the parent's clock and speaker do not
  // move; only the file and the returned text come back.
  const std::string said = WithFileSizeLimit(44 + 1001, [&] {  // the middle of a sample
    WavRecorder recorder(path, kRate);
    speaker.AddSink(recorder);
    speaker.PlayMusic("MB T60 L1 A");  // four seconds
    clock.Advance(std::chrono::seconds(5));
    recorder.Finish(clock.Now());
    speaker.RemoveSink(recorder);
    return recorder.Error();
  });
  EXPECT_NE(said.find("File too large"), std::string::npos) << said;
  const WavFile wav = ReadWav(path);
  ExpectHeaderCountsTheFile(wav, "at the limit");
  // 1001 bytes are 500 samples and a half, so with whole samples the file can reach 1044 bytes at
  // most.
  EXPECT_LE(wav.file_bytes, 44u + 1001u);
}

TEST_F(WavRecorderTest, AtTheFileSizeLimitARecordingThatCannotBeginLeavesNoFileBehind) {
  const std::string said = WithFileSizeLimit(10, [&] {  // not even the header fits
    try {
      WavRecorder recorder(path, kRate);
    } catch (const console::FatalError& error) {
      return std::string(error.what());
    }
    return std::string("the recording began");
  });
  EXPECT_EQ(said, "--wav: cannot write " + path + ": File too large");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WavRecorderTest, AFifoOrAFolderIsRefusedWithoutWaitingForAReader) {
  // Opening a FIFO for writing normally blocks until a reader opens it, and there is none here, so
  // a recorder that simply opened the path would hang the test.
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  try {
    WavRecorder recorder(path, kRate);
    ADD_FAILURE() << "a FIFO was taken";
  } catch (const console::FatalError& error) {
    EXPECT_NE(std::string(error.what()).find("FIFO"), std::string::npos) << error.what();
  }
  // The name is freed so that a folder can take it.
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_THROW(WavRecorder(path, kRate), console::FatalError);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace hosts::audio
