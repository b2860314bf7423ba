#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "hosts/audio/stream_player.h"

namespace console::audio {

// The computer's audio device, opened through SDL (SDL_AUDIODRIVER chooses the backend),
// playing a StreamPlayer's band-limited square wave at the device's rate, mono, in buffers of
// 1024 frames (about 21 ms at 48 kHz), so that a tone starts within about 25 ms of being
// queued. SDL's and ALSA's own messages never reach the screen: SDL's log goes nowhere,
// ALSA's error handler is replaced, and file descriptor 2 points to /dev/null while the
// device is opened and closed (other client libraries print there).
class SdlDevice {
 public:
  // Opens and starts the device. nullptr, with the reason in `why_not`, when there is none.
  static std::unique_ptr<SdlDevice> Open(std::string& why_not);
  // Stops the device and closes it.
  ~SdlDevice();
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  StreamPlayer& Player() { return *player_; }
  int SampleRate() const { return rate_; }

 private:
  SdlDevice() = default;
  static void Fill(void* self, unsigned char* stream, int bytes);  // the device's callback

  std::uint32_t id_ = 0;
  int rate_ = 0;
  std::unique_ptr<StreamPlayer> player_;
  std::vector<float> buffer_;  // the device thread's
};

}  // namespace console::audio
