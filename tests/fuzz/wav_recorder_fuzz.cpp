// SPDX-License-Identifier: MIT
// The WAV recorder with arbitrary schedules, silencings and ends, on a disk that fills up
// after an arbitrary number of bytes: after every step the file is a WAV file whose header
// counts exactly the whole samples in it, the recording only grows while it works and stays
// as it is once it has stopped, a recording that cannot begin is refused and leaves no file,
// and a finished one that worked ends at its end to the sample.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "console/fatal_error.h"
#include "fuzz_support.h"
#include "hosts/audio/sample_clock.h"
#include "hosts/audio/wav_recorder.h"
#include "support/memory_recording_file.h"

namespace {

using console::Nanos;
using hosts::audio::WavRecorder;

constexpr std::size_t kMostRoom = 256 << 10;  // bytes: a second and a half at 44100 Hz
constexpr std::int64_t kSecond = 1'000'000'000;

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The file as the recorder left it: a 16-bit mono PCM header whose sizes count its bytes,
// and as many whole samples as the recorder says.
void ExpectCountedFile(const testing_support::MemoryDisk& disk, const WavRecorder& recorder,
                       int rate) {
  const std::vector<std::uint8_t>& b = disk.bytes;
  fuzz::Expect(b.size() >= 44, "no header");
  fuzz::Expect(b.size() <= disk.room, "more bytes than the disk holds");
  fuzz::Expect(b[0] == 'R' && b[8] == 'W' && b[36] == 'd', "not a WAV header");
  fuzz::Expect(U32(b, 24) == static_cast<std::uint32_t>(rate), "the wrong rate");
  fuzz::Expect(U32(b, 4) == b.size() - 8, "the RIFF size does not count the file");
  fuzz::Expect(U32(b, 40) == b.size() - 44, "the data size does not count the samples");
  fuzz::Expect(b.size() % 2 == 0, "half a sample at the end");
  fuzz::Expect(static_cast<std::int64_t>(b.size() - 44) == 2 * recorder.Samples(),
               "the samples counted are not those in the file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  auto disk = std::make_shared<testing_support::MemoryDisk>();
  disk->room = in.ConsumeIntegralInRange<std::size_t>(0, kMostRoom);
  const int rate = in.PickValueInArray({8000, 22050, 44100, 48000});
  std::unique_ptr<WavRecorder> recorder;
  try {
    recorder = std::make_unique<WavRecorder>(
        std::make_unique<testing_support::MemoryRecordingFile>(disk), "fuzz.wav", rate);
  } catch (const console::FatalError&) {
    fuzz::Expect(disk->room < 44, "refused though the header fits");
    fuzz::Expect(disk->closed && !disk->kept, "a refused recording left its file");
    return 0;
  }
  fuzz::Expect(disk->room >= 44, "began without room for the header");
  ExpectCountedFile(*disk, *recorder, rate);

  std::int64_t now = 0;  // the game's time, in nanoseconds
  console::ScheduledEntry run;
  for (int step = 0; step < 40 && in.remaining_bytes() > 0; ++step) {
    const std::int64_t samples_before = recorder->Samples();
    const bool failed_before = !recorder->Error().empty();
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:  // the next entry of the run, or the first of a new one
        if (in.ConsumeBool()) {
          run.run_start = Nanos(now);
          run.run_ticks = 0;
        } else {
          run.run_ticks += run.entry.ticks;
        }
        run.entry.frequency = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(37, 32767);
        run.entry.ticks = in.ConsumeIntegralInRange(0, 6000);  // up to ten seconds
        recorder->Queued(run);
        break;
      case 1:  // all sound stops, now or a little earlier than what was queued
        recorder->Silenced(Nanos(std::max<std::int64_t>(
            0, now - in.ConsumeIntegralInRange<std::int64_t>(0, 2 * kSecond))));
        break;
      default:
        now += in.ConsumeIntegralInRange<std::int64_t>(0, kSecond);
        break;
    }
    ExpectCountedFile(*disk, *recorder, rate);
    if (failed_before) {
      fuzz::Expect(recorder->Samples() == samples_before, "a stopped recording changed");
    }
  }
  const Nanos end(now + in.ConsumeIntegralInRange<std::int64_t>(0, kSecond));
  const bool failed_before = !recorder->Error().empty();
  const std::int64_t samples_before = recorder->Samples();
  recorder->Finish(end);
  ExpectCountedFile(*disk, *recorder, rate);
  fuzz::Expect(disk->closed && disk->kept, "a finished recording was not kept");
  if (failed_before) {
    fuzz::Expect(recorder->Samples() == samples_before, "a stopped recording changed");
  } else if (recorder->Error().empty()) {
    fuzz::Expect(recorder->Samples() == hosts::audio::NanosToSamples(end, rate),
                 "the recording does not end at its end");
  }
  for (std::size_t at = 44; at + 1 < disk->bytes.size(); at += 2) {
    const auto sample = static_cast<std::int16_t>(disk->bytes[at] | disk->bytes[at + 1] << 8);
    fuzz::Expect(sample == 0 || sample == 8000 || sample == -8000, "a sample off the wave");
  }
  return 0;
}
