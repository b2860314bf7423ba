// SPDX-License-Identifier: MIT
#include "hosts/audio/output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "console/sound_test_clock.h"
#include "hosts/audio/wav_file.h"
#include "support/memory_recording_file.h"

namespace hosts::audio {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  // Keeps only the pointer to the name, so the name must outlive this object; the tests pass
  // string literals.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied before setenv runs, because the pointer from getenv may not stay
    // valid once the variable changes.
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value, 1);
  }
  ~ScopedEnv() {
    // An empty optional means the variable was not set at all, which differs from set to an empty
    // string; so it is removed rather than set to "".
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// Everything written to file descriptor 2 while it lives.
class StderrCapture {
 public:
  // Points descriptor 2 itself at a temporary file, so text written by C libraries is caught as
  // well as text sent through this program's own streams.
  StderrCapture() {
    std::fflush(stderr);
    file_ = std::tmpfile();
    // Keeps a second descriptor for the real stderr; without it there would be nothing to go back
    // to after dup2 replaces descriptor 2.
    saved_ = ::dup(2);
    ::dup2(::fileno(file_), 2);
  }
  ~StderrCapture() { Stop(); }
  // Ends the capture and returns its text. A later call, such as the destructor's after a test has
  // called it, finds saved_ at -1 and only returns the same text, so nothing is closed twice.
  std::string Stop() {
    if (saved_ >= 0) {
      // Must come before descriptor 2 is switched back, or text still buffered would go to the
      // real stderr and be missing from the capture.
      std::fflush(stderr);
      ::dup2(saved_, 2);
      ::close(saved_);
      saved_ = -1;
      // Descriptor 2 shared its file position with file_, so after the writes that position is at
      // the end; reading has to start from the beginning.
      std::rewind(file_);
      char buffer[4096];
      std::size_t n;
      while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text_.append(buffer, n);
      std::fclose(file_);
    }
    return text_;
  }

 private:
  std::FILE* file_ = nullptr;
  int saved_ = -1;
  std::string text_;
};

class OutputTest : public ::testing::Test {
 protected:
  console::SoundTestClock clock;
  // Declared after the clock because it is built from it; members are constructed in order of
  // declaration.
  console::Loudspeaker speaker{clock};
};

TEST_F(OutputTest, WithoutADeviceSoundIsOffQuietlyAndTheTimingStays) {
  // ALSA with no sound card prints a page of errors of its own; none may reach the screen.
  const ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
  StderrCapture capture;
  std::unique_ptr<Output> output = OpenOutput({}, speaker);
  // On a machine where ALSA does open a device there is no notice to check, but the timing and the
  // empty stderr are still required.
  if (!output->Audible()) {
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix; the rest of the notice is left open.
    EXPECT_EQ(output->Notice().rfind("sound is off", 0), 0u) << output->Notice();
    EXPECT_EQ(output->Notice().find('\n'), std::string::npos);
  }
  speaker.PlayMusic("o0l3a");
  // The same tick as in the muted test below: the tune takes equally long whether or not a device
  // opened.
  EXPECT_EQ(clock.Now(), console::TicksFromStart(397));
  output->Close();
  EXPECT_EQ(capture.Stop(), "");
}

TEST_F(OutputTest, AnUnknownAudioDriverGivesTheSilentOutput) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
  StderrCapture capture;
  std::unique_ptr<Output> output = OpenOutput({}, speaker);
  EXPECT_FALSE(output->Audible());
  EXPECT_EQ(output->Notice().rfind("sound is off", 0), 0u) << output->Notice();
  // With no device, closing repeats the notice given at the start.
  EXPECT_EQ(output->Close(), output->Notice());
  EXPECT_EQ(capture.Stop(), "");
}

TEST_F(OutputTest, MutedThereIsNoDeviceAndNothingToSay) {
  std::unique_ptr<Output> output = OpenOutput({true, ""}, speaker);
  EXPECT_FALSE(output->Audible());
  EXPECT_EQ(output->Notice(), "");
  speaker.PlayMusic("o0l3a");
  EXPECT_EQ(clock.Now(), console::TicksFromStart(397));
  EXPECT_EQ(output->Close(), "");
}

TEST_F(OutputTest, TheDummyDeviceOpensAndCloses) {
  const ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
  std::unique_ptr<Output> output = OpenOutput({}, speaker);
  EXPECT_TRUE(output->Audible()) << output->Notice();
  speaker.PlayMusic("MB L64 CDE");
  output->Close();
  speaker.PlayMusic("MB L64 CDE");  // the loudspeaker no longer feeds it
}

TEST_F(OutputTest, RecordsFromProgramStartToTheEnd) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("tarvo-output-test-" + std::to_string(::getpid()) + ".wav"))
                               .string();
  {
    // Muted but with a file name: recording does not depend on an audio device.
    std::unique_ptr<Output> output = OpenOutput({true, path}, speaker);
    clock.Advance(std::chrono::milliseconds(100));
    speaker.PlayMusic("o0l3a");
    clock.Advance(std::chrono::milliseconds(100));
    EXPECT_EQ(output->Close(), "");
  }
  const WavFile wav = ReadWav(path);
  // The file covers the whole time on the clock: 100 ms of silence, the tune and another 100 ms.
  // The division comes last so that only the final result is rounded down.
  EXPECT_EQ(static_cast<std::int64_t>(wav.samples.size()),
            clock.Now().count() * WavRecorder::kSampleRate / 1'000'000'000);
  // A tenth of the sample rate is the 100 ms before the tune, so this index is the last silent
  // sample and the next one is the first of the tone.
  EXPECT_EQ(wav.samples[WavRecorder::kSampleRate / 10 - 1], 0);
  EXPECT_NE(wav.samples[WavRecorder::kSampleRate / 10], 0);
  std::filesystem::remove(path);
}

TEST_F(OutputTest, ARecordingThatStoppedEarlyIsToldAndCountsAsFailed) {
  // Shared with the recording file, so the test can still look at the disk after the output and
  // its recorder are gone.
  auto disk = std::make_shared<testing_support::MemoryDisk>();
  disk->room = 44 + 2 * 1000;  // room for 1000 samples: a forty-fourth of a second
  {
    std::unique_ptr<Output> output =
        OpenOutput({true, "ignored.wav"}, speaker,
                   std::make_unique<WavRecorder>(
                       std::make_unique<testing_support::MemoryRecordingFile>(disk), "full.wav"));
    speaker.PlayMusic("MB L4 A");
    // One second needs far more than the 1000 samples that fit, so the disk is full well before
    // the output is closed.
    clock.Advance(std::chrono::seconds(1));
    const std::string words = output->Close();
    // About 0.02 seconds were written, which shows as 0.0. The name told is the recorder's own,
    // not the one in the options.
    EXPECT_EQ(words.rfind("recording to full.wav stopped after 0.0 seconds: ", 0), 0u) << words;
    EXPECT_TRUE(output->RecordingFailed());
  }
  EXPECT_FALSE(std::filesystem::exists("ignored.wav"));  // the recorder given is the one
  EXPECT_TRUE(disk->kept);

  // The counterpart with a disk whose room is not cut down: closing has nothing to tell and the
  // recording does not count as failed.
  std::unique_ptr<Output> whole = OpenOutput(
      {true, ""}, speaker,
      std::make_unique<WavRecorder>(std::make_unique<testing_support::MemoryRecordingFile>(
                                        std::make_shared<testing_support::MemoryDisk>()),
                                    "whole.wav"));
  EXPECT_EQ(whole->Close(), "");
  EXPECT_FALSE(whole->RecordingFailed());
}

TEST(OutputWords, TheEndTellsOfALostDeviceAndOfDropoutsOnceEachOnlyWhenTheyHappened) {
  struct Case {
    DeviceKeeper::History history;
    std::string loss;
    std::string dropouts;
  };
  const std::string away = "the audio device went away during the game";
  const std::string busy =
      " during the game (the machine was too busy to feed the audio device in time)";
  // Each history gives the losses, the failed opens, whether the device came back, the reason it
  // did not open and the dropouts. The reason is told only for a device that stayed away, and the
  // number of failed opens does not appear in the words.
  const Case cases[] = {
      {{}, "", ""},
      {{1, 0, true, "", 0}, away + "; the game played on without sound until it was back", ""},
      {{1, 2, false, "no server", 0},
       away + "; the game played on without sound (it could not be opened again: no server)",
       ""},
      {{0, 0, false, "", 1}, "", "the sound dropped out once" + busy},
      {{0, 0, false, "", 3}, "", "the sound dropped out 3 times" + busy},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LossWords(c.history), c.loss);
    EXPECT_EQ(DropoutWords(c.history), c.dropouts);
  }
}

}  // namespace
}  // namespace hosts::audio
