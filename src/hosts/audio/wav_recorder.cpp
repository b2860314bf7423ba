#include "hosts/audio/wav_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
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

}  // namespace

WavRecorder::WavRecorder(const std::string& path, int sample_rate)
    : path_(path), rate_(sample_rate), wave_(sample_rate, SquareWave::Shape::kExact, kAmplitude) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) Refuse("--wav", "cannot write " + path + ": " + std::strerror(errno));
  WriteHeader();
  if (failed_) {
    ::close(fd_);
    fd_ = -1;
    Refuse("--wav", error_);
  }
}

WavRecorder::~WavRecorder() {
  if (fd_ >= 0) ::close(fd_);
}

void WavRecorder::Queued(const ScheduledEntry& entry) {
  if (fd_ < 0 || failed_) return;
  const std::int64_t origin = NanosToSamples(entry.run_start, rate_);
  // A run that begins within the last sample written starts right after it.
  const std::int64_t start = std::max(origin + TicksToSamples(entry.run_ticks, rate_), written_);
  const std::int64_t end = origin + TicksToSamples(entry.run_ticks + entry.entry.ticks, rate_);
  if (end <= start) return;
  WriteTone(0, start - written_);  // the silence before it, if the loudspeaker was idle
  WriteTone(entry.entry.frequency, end - start);
  WriteHeader();
}

void WavRecorder::Silenced(Nanos at) {
  if (fd_ < 0 || failed_) return;
  const std::int64_t cut = NanosToSamples(at, rate_);
  if (cut < written_) Truncate(cut);
  WriteHeader();
}

void WavRecorder::Finish(Nanos end) {
  if (fd_ < 0) return;
  if (!failed_) {
    const std::int64_t last = NanosToSamples(end, rate_);
    if (last < written_) {
      Truncate(last);
    } else {
      WriteTone(0, last - written_);
    }
  }
  WriteHeader();
  if (::close(fd_) != 0 && error_.empty()) {
    error_ = "recording to " + path_ + " failed: " + std::strerror(errno);
  }
  fd_ = -1;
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
    Write(bytes_.data(), n * kBytesPerSample, kHeaderBytes + written_ * kBytesPerSample);
    if (failed_) return;
    written_ += static_cast<std::int64_t>(n);
    count -= static_cast<std::int64_t>(n);
  }
  if (too_long) Fail("recording to " + path_ + " stopped: the file is full");
}

void WavRecorder::Truncate(std::int64_t samples) {
  written_ = samples;
  if (::ftruncate(fd_, kHeaderBytes + written_ * kBytesPerSample) != 0) {
    Fail("recording to " + path_ + " failed: " + std::strerror(errno));
  }
}

void WavRecorder::WriteHeader() {
  if (fd_ < 0) return;
  const auto data_bytes = static_cast<std::uint32_t>(written_ * kBytesPerSample);
  std::array<unsigned char, kHeaderBytes> h{};
  std::memcpy(&h[0], "RIFF", 4);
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
  Write(h.data(), h.size(), 0);
}

void WavRecorder::Write(const void* data, std::size_t size, std::int64_t offset) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t done = ::pwrite(fd_, bytes, size, static_cast<off_t>(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      Fail("recording to " + path_ + " failed: " + std::strerror(done < 0 ? errno : ENOSPC));
      return;
    }
    bytes += done;
    size -= static_cast<std::size_t>(done);
    offset += done;
  }
}

void WavRecorder::Fail(const std::string& what) {
  // The recording stops here; what was written stays, with its header.
  if (error_.empty()) error_ = what;
  failed_ = true;
}

}  // namespace console::audio
