// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/audio/audio_device.h"

struct pa_context;
struct pa_stream;
struct pa_threaded_mainloop;

namespace hosts::audio {

// The audio device as a stream of the game's own on a PipeWire server's PulseAudio
// interface (pipewire-pulse), through libpulse's asynchronous API. The server grants a
// stream at least three of its 256-frame cycles of buffer whatever it is asked for, and
// SDL's pulseaudio driver keeps that nearly full, about 11 ms ahead of the speaker; this
// device fills one cycle at a time and only when less than a cycle is queued, so that a
// tone reaches the speaker as soon as through PipeWire's own interface. 48 kHz mono in
// buffers of one cycle. On a plain PulseAudio server the game keeps SDL's device.
class PulseDevice final : public AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;
  static constexpr int kCycleFrames = 256;  // pipewire-pulse's smallest cycle (5.3 ms)

  // Connects to the PulseAudio interface of the session's sound server. nullptr (with the
  // reason in `why_not` where it is not simply another server) unless that is PipeWire.
  static std::unique_ptr<PulseDevice> StartOnPipeWire(std::string& why_not);
  ~PulseDevice() override;
  PulseDevice(const PulseDevice&) = delete;
  PulseDevice& operator=(const PulseDevice&) = delete;

  int SampleRate() const override { return kSampleRate; }
  // A stream starts with two requests at once (the server's first and its first cycle).
  StreamPlayer::Settling Settling() const override;
  bool Open(StreamPlayer& player, std::function<void()> lost, std::string& why_not) override;
  void Close() override;

 private:
  PulseDevice() = default;
  bool Connect(std::string& why_not);  // with the main loop locked
  void Disconnect();                   // likewise
  void DropStream();                   // likewise: callbacks off, disconnected, let go
  void Fill(std::size_t writable_bytes);
  void TellLost();
  static void ContextChanged(pa_context* context, void* self);
  static void StreamChanged(pa_stream* stream, void* self);
  static void Writable(pa_stream* stream, std::size_t bytes, void* self);

  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  // The main loop's thread's while the stream is open, set before it connects:
  StreamPlayer* player_ = nullptr;
  std::function<void()> lost_;
  bool ready_ = false;  // the stream has started; a loss from here on is told
  bool lost_told_ = false;
  std::vector<float> buffer_;
  std::vector<std::int16_t> samples_;
};

}  // namespace hosts::audio
