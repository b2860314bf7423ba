#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/sound_sink.h"
#include "hosts/audio/square_wave.h"

namespace console::audio {

// Records what the loudspeaker plays to a 16-bit mono PCM WAV file, from program start
// (time 0) with the silences in their places. Each entry is written as soon as it is queued
// (its samples follow from its schedule), and what a silencing cuts off is truncated again,
// so the file is ahead of the sound, never behind. The header's sizes are rewritten after
// every write: the file stays valid however the program ends. The wave is the exact square
// wave, so a recording can be measured to the sample.
class WavRecorder final : public SoundSink {
 public:
  static constexpr int kSampleRate = 44100;

  // Creates or empties the file; throws FatalError when it cannot be written.
  explicit WavRecorder(const std::string& path, int sample_rate = kSampleRate);
  ~WavRecorder() override;
  WavRecorder(const WavRecorder&) = delete;
  WavRecorder& operator=(const WavRecorder&) = delete;

  void Queued(const ScheduledEntry& entry) override;
  void Silenced(Nanos at) override;

  // Cuts or pads the recording to end at `end` (the end of the program) and closes the
  // file. Later calls do nothing.
  void Finish(Nanos end);

  // Why the recording stopped early (a failed write, a full file); empty while it works.
  const std::string& Error() const { return error_; }
  int SampleRate() const { return rate_; }
  // Samples recorded so far.
  std::int64_t Samples() const { return written_; }

 private:
  void WriteTone(int frequency, std::int64_t count);
  void Truncate(std::int64_t samples);
  void WriteHeader();
  void Write(const void* data, std::size_t size, std::int64_t offset);
  void Fail(const std::string& what);

  std::string path_;
  int rate_;
  int fd_ = -1;
  std::int64_t written_ = 0;  // samples in the file's data chunk
  SquareWave wave_;
  std::vector<float> render_;
  std::vector<unsigned char> bytes_;
  std::string error_;
  bool failed_ = false;  // a write failed or the file is full: the recording has stopped
};

}  // namespace console::audio
