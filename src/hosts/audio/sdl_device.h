// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "hosts/audio/audio_device.h"
#include "hosts/audio/stderr_silencer.h"

namespace hosts::audio {

// The computer's audio device through SDL (SDL_AUDIODRIVER chooses the backend): SDL's audio
// is started once, and the device opened and closed on it as often as needed, always at
// 48 kHz mono (SDL converts where the device differs) in buffers of kBufferFrames. SDL's and
// ALSA's own messages never reach the screen: SDL's log goes nowhere, ALSA's error handler
// is replaced, and file descriptor 2 points to /dev/null while SDL's audio starts and while
// the device is opened and closed (other client libraries print there).
class SdlDevice final : public AudioDevice {
 public:
  static constexpr int kSampleRate = 48000;
  // 10 ms: with the player's margin a tone reaches a sound server's output within
  // about 20 ms of being queued (docs/performance.md).
  static constexpr int kBufferFrames = 480;

  // Starts SDL's audio. nullptr, with the reason in `why_not`, when it cannot.
  static std::unique_ptr<SdlDevice> Start(std::string& why_not, int buffer_frames = kBufferFrames);
  // Closes the device if it is open and stops SDL's audio.
  ~SdlDevice() override;
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  int SampleRate() const override { return kSampleRate; }
  // One buffer: PipeWire runs cycles of its own (10.7 ms against the 10 ms buffer), so its
  // pace shows only over a few cycles; through its own driver in every session, through
  // the pulseaudio driver (which may reach PipeWire) where a stream starts with a burst.
  StreamPlayer::Settling Settling() const override {
    return {console::Nanos(std::int64_t{buffer_frames_} * 1'000'000'000 / kSampleRate),
            !on_pipewire_};
  }
  bool Open(StreamPlayer& player, std::function<void()> lost, std::string& why_not) override;
  void Close() override;
  void LetGo() override { silencer_->LetGo(); }

 private:
  SdlDevice(int buffer_frames, bool on_pipewire, std::unique_ptr<StderrSilencer> silencer)
      : buffer_frames_(buffer_frames), on_pipewire_(on_pipewire), silencer_(std::move(silencer)) {}
  static void Fill(void* self, unsigned char* stream, int bytes);  // the device's callback

  int buffer_frames_;
  bool on_pipewire_;  // SDL's pipewire driver
  std::unique_ptr<StderrSilencer> silencer_;
  std::atomic<std::uint32_t> id_ = 0;  // 0 while closed
  // The device thread's, set before the device starts:
  StreamPlayer* player_ = nullptr;
  std::function<void()> lost_;
  bool lost_told_ = false;
  std::vector<float> buffer_;
};

}  // namespace hosts::audio
