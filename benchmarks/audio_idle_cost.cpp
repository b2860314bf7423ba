// SPDX-License-Identifier: MIT
// What an open audio device costs while the game is silent, as a share of one core: the
// device as the game opens it (its player renders silence into every buffer), a device whose
// callback only clears the buffer, the same device paused, and no device. Also how long
// opening and closing the device takes, the price of closing it during a silence.
//
// Usage: audio_idle_cost [seconds]   (SDL_AUDIODRIVER chooses the driver, e.g. dummy)
#include <SDL.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "hosts/audio/sdl_device.h"

namespace {

using Clock = std::chrono::steady_clock;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Share of one core used while sleeping for `seconds`, in percent.
double ShareWhileSleeping(double seconds) {
  const double cpu = CpuSeconds();
  const auto start = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const double wall = std::chrono::duration<double>(Clock::now() - start).count();
  return 100.0 * (CpuSeconds() - cpu) / wall;
}

void Clear(void*, Uint8* stream, int bytes) {
  std::memset(stream, 0, static_cast<std::size_t>(bytes));
}

// A device like the game's (48 kHz, mono, 16 bits, its buffer) with a callback that clears.
SDL_AudioDeviceID OpenPlain() {
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = hosts::audio::SdlDevice::kBufferFrames;
  want.callback = &Clear;
  SDL_AudioSpec have{};
  return SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 10.0;
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  std::printf("driver %s, %.0f s each\n", driver != nullptr ? driver : "(SDL's choice)", seconds);

  std::printf("no device            %.3f %% of a core\n", ShareWhileSleeping(seconds));

  std::string why_not;
  auto device = hosts::audio::SdlDevice::Start(why_not);
  hosts::audio::StreamPlayer player(hosts::audio::SdlDevice::kSampleRate,
                                    hosts::audio::SquareWave::Shape::kSmooth, 0.2f);
  auto open_start = Clock::now();
  if (!device || !device->Open(player, {}, why_not)) {
    std::printf("no audio device: %s\n", why_not.c_str());
    return 1;
  }
  const double open_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - open_start).count();
  std::printf("game's device        %.3f %% of a core\n", ShareWhileSleeping(seconds));
  auto close_start = Clock::now();
  device->Close();
  const double close_ms =
      std::chrono::duration<double, std::milli>(Clock::now() - close_start).count();
  std::printf("open %.1f ms, close %.1f ms\n", open_ms, close_ms);
  device.reset();

  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 1;
  const SDL_AudioDeviceID plain = OpenPlain();
  if (plain == 0) return 1;
  SDL_PauseAudioDevice(plain, 0);
  std::printf("clearing callback    %.3f %% of a core\n", ShareWhileSleeping(seconds));
  SDL_PauseAudioDevice(plain, 1);
  std::printf("paused               %.3f %% of a core\n", ShareWhileSleeping(seconds));
  SDL_CloseAudioDevice(plain);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return 0;
}
