// SPDX-License-Identifier: MIT
#include "hosts/audio/wav_recorder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/fatal_error.h"
#include "hosts/audio/sample_clock.h"

namespace console::audio {

namespace {

constexpr std::int64_t kHeaderBytes = 44;
constexpr std::int64_t kBytesPerSample = 2;
// The data chunk's size is a 32-bit count of bytes.
constexpr std::int64_t kMostSamples = (0xFFFFFFFFLL - kHeaderBytes) / kBytesPerSample;
constexpr std::size_t kChunkSamples = 8192;
constexpr float kAmplitude = 8000;  // about a quarter of full scale

void PutLittleEndian(unsigned char* at, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::unique_ptr<RecordingFile> OpenOrRefuse(const std::string& path) {
  try {
    return OpenRecordingFile(path);
  } catch (const FatalError& error) {
    Refuse("--wav", error.what());
  }
}

}  // namespace

WavRecorder::WavRecorder(const std::string& path, int sample_rate)
    : WavRecorder(OpenOrRefuse(path), path, sample_rate) {}

WavRecorder::WavRecorder(std::unique_ptr<RecordingFile> file, const std::string& name,
                         int sample_rate)
    : name_(name),
      rate_(sample_rate),
      file_(std::move(file)),
      wave_(sample_rate, SquareWave::Shape::kExact, kAmplitude) {
  // An existing file is emptied first, so that its room on the disk is free for the new
  // recording; a recording that cannot even begin leaves no file of its own behind.
  int error = file_->Resize(0);
  if (error == 0) error = PutHeader();
  if (error != 0) {
    file_->Close(false);
    file_.reset();
    Refuse("--wav", "cannot write " + name_ + ": " + std::strerror(error));
  }
}

WavRecorder::~WavRecorder() {
  // Not finished: the game never began (its host could not start), or the recording is
  // cut short here. A file made for it goes again while it holds no sound.
  if (file_) file_->Close(written_ > 0);
}

void WavRecorder::Queued(const ScheduledEntry& entry) {
  if (!file_ || failed_) return;
  const std::int64_t origin = NanosToSamples(entry.run_start, rate_);
  // A run that begins within the last sample written starts right after it.
  const std::int64_t start = std::max(origin + TicksToSamples(entry.run_ticks, rate_), written_);
  const std::int64_t end = origin + TicksToSamples(entry.run_ticks + entry.entry.ticks, rate_);
  if (end <= start) return;
  WriteTone(0, start - written_);  // the silence before it, if the loudspeaker was idle
  WriteTone(entry.entry.frequency, end - start);
  UpdateHeader();
}

void WavRecorder::Silenced(Nanos at) {
  if (!file_ || failed_) return;
  const std::int64_t cut = NanosToSamples(at, rate_);
  if (cut < written_) Truncate(cut);
  UpdateHeader();
}

void WavRecorder::Finish(Nanos end) {
  if (!file_) return;
  if (!failed_) {
    const std::int64_t last = NanosToSamples(end, rate_);
    if (last < written_) {
      Truncate(last);
    } else {
      WriteTone(0, last - written_);
    }
    UpdateHeader();
  }
  const int error = file_->Close(true);
  file_.reset();
  if (error != 0 && error_.empty()) error_ = Failure(error);
}

void WavRecorder::WriteTone(int frequency, std::int64_t count) {
  const bool too_long = count > kMostSamples - written_;
  if (too_long) count = kMostSamples - written_;
  render_.resize(kChunkSamples);
  bytes_.resize(kChunkSamples * kBytesPerSample);
  while (count > 0 && !failed_) {
    const auto n = static_cast<std::size_t>(std::min<std::int64_t>(count, kChunkSamples));
    wave_.Render(frequency, render_.data(), n);
    for (std::size_t i = 0; i < n; ++i) {
      const auto sample = static_cast<std::int16_t>(std::lround(render_[i]));
      PutLittleEndian(&bytes_[2 * i], static_cast<std::uint16_t>(sample), 2);
    }
    const int error = file_->WriteAt(bytes_.data(), n * kBytesPerSample,
                                     kHeaderBytes + written_ * kBytesPerSample);
    if (error != 0) {
      Fail(Failure(error));
      return;
    }
    written_ += static_cast<std::int64_t>(n);
    count -= static_cast<std::int64_t>(n);
  }
  if (too_long && !failed_) {
    Fail("recording to " + name_ + " stopped: a WAV file holds no more than " +
         std::to_string(kMostSamples / rate_ / 3600) + " hours");
  }
}

void WavRecorder::Truncate(std::int64_t samples) {
  if (const int error = file_->Resize(kHeaderBytes + samples * kBytesPerSample); error != 0) {
    Fail(Failure(error));
    return;
  }
  written_ = samples;
}

int WavRecorder::PutHeader() {
  const auto data_bytes = static_cast<std::uint32_t>(written_ * kBytesPerSample);
  std::array<unsigned char, kHeaderBytes> h{};
  std::memcpy(h.data(), "RIFF", 4);
  PutLittleEndian(&h[4], 36 + data_bytes, 4);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  PutLittleEndian(&h[16], 16, 4);  // size of the format chunk
  PutLittleEndian(&h[20], 1, 2);   // PCM
  PutLittleEndian(&h[22], 1, 2);   // mono
  PutLittleEndian(&h[24], static_cast<std::uint32_t>(rate_), 4);
  PutLittleEndian(&h[28], static_cast<std::uint32_t>(rate_ * kBytesPerSample), 4);
  PutLittleEndian(&h[32], static_cast<std::uint32_t>(kBytesPerSample), 2);  // block align
  PutLittleEndian(&h[34], 16, 2);                                           // bits a sample
  std::memcpy(&h[36], "data", 4);
  PutLittleEndian(&h[40], data_bytes, 4);
  return file_->WriteAt(h.data(), h.size(), 0);
}

void WavRecorder::UpdateHeader() {
  if (failed_) return;  // Fail put the header right already
  if (const int error = PutHeader(); error != 0) Fail(Failure(error));
}

void WavRecorder::Fail(const std::string& what) {
  if (failed_) return;
  failed_ = true;
  error_ = what;
  // The recording stops here: what was written whole stays, with a header that counts it,
  // and the part of a write that failed on the way goes.
  if (file_->Resize(kHeaderBytes + written_ * kBytesPerSample) != 0 || PutHeader() != 0) {
    error_ += "; the end of the file may be broken";
  }
}

std::string WavRecorder::Failure(int error_number) const {
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f",
                static_cast<double>(written_) / static_cast<double>(rate_));
  return "recording to " + name_ + " stopped after " + seconds +
         " seconds: " + std::strerror(error_number);
}

}  // namespace console::audio
