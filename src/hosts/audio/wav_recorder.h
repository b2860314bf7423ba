// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/sound_sink.h"
#include "hosts/audio/recording_file.h"
#include "hosts/audio/square_wave.h"

namespace hosts::audio {

// Records what the loudspeaker plays to a 16-bit mono PCM WAV file, from program start
// (time 0) with the silences in their places. Each entry is written as soon as it is queued
// (its samples follow from its schedule), and what a silencing cuts off is truncated again,
// so the file is ahead of the sound, never behind. The header's sizes are rewritten after
// every write, and they always count exactly the samples in the file: the file stays valid
// however the program ends. A write that fails (a full disk) stops the recording there: the
// file is cut back to the whole samples counted, and Error() says why. The wave is the exact
// square wave, so a recording can be measured to the sample.
class WavRecorder final : public console::SoundSink {
 public:
  static constexpr int kSampleRate = 44100;

  // Records to the file `path` on disk (see OpenRecordingFile): created, or emptied once the
  // recording begins. Throws FatalError "--wav: cannot write <path>: <reason>" when it cannot
  // be used or its header cannot be written; then a file it created is gone again.
  explicit WavRecorder(const std::string& path, int sample_rate = kSampleRate);
  // Records into `file`, called `name` in messages; throws as above.
  WavRecorder(std::unique_ptr<RecordingFile> file, const std::string& name,
              int sample_rate = kSampleRate);
  // Closes the file if Finish did not; one made for this recording that holds no sample yet
  // is deleted (the game never started).
  ~WavRecorder() override;
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  void Queued(const console::ScheduledEntry& entry) override;
  void Silenced(console::Nanos at) override;

  // Cuts or pads the recording to end at `end` (the end of the program) and closes the
  // file. Later calls do nothing.
  void Finish(console::Nanos end);

  // Why the recording stopped early (a failed write, a full file); empty while it works.
  const std::string& Error() const { return error_; }
  int SampleRate() const { return rate_; }
  // Samples recorded so far: exactly those in the file.
  std::int64_t Samples() const { return written_; }

 private:
  void WriteTone(int frequency, std::int64_t count);
  void Truncate(std::int64_t samples);
  // Writes the header for the samples written: 0 or the errno.
  int PutHeader();
  // PutHeader while the recording goes on; a failure stops it.
  void UpdateHeader();
  // Stops the recording with the reason `what`, the file cut back to the samples counted.
  void Fail(const std::string& what);
  // The reason a write failed with `error_number`, in words for the player.
  std::string Failure(int error_number) const;

  std::string name_;
  int rate_;
  std::unique_ptr<RecordingFile> file_;  // null once closed
  std::int64_t written_ = 0;             // samples in the file's data chunk
  SquareWave wave_;
  std::vector<float> render_;
  std::vector<unsigned char> bytes_;
  std::string error_;
  bool failed_ = false;  // a write failed or the file is full: the recording has stopped
};

}  // namespace hosts::audio
