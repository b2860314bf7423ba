// SPDX-License-Identifier: MIT
#include "hosts/audio/sdl_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <string_view>

#include "hosts/audio/pcm16.h"

namespace hosts::audio {

namespace {

void NoLog(void*, int, SDL_LogPriority, const char*) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void NoAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA prints its errors (no sound card, underruns) to stderr unless given a handler. SDL
// brings the library in; it is reached by name so that the game needs no ALSA headers.
void SilenceAlsa() {
  void* library = ::dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(::dlsym(library, "snd_lib_error_set_handler"))) {
    set(&NoAlsaError);
  }
  ::dlclose(library);  // SDL keeps it loaded
}

}  // namespace

std::unique_ptr<SdlDevice> SdlDevice::Start(std::string& why_not, int buffer_frames) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal host handles the signals
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tarvolenquistramonde");
  SDL_LogSetOutputFunction(&NoLog, nullptr);
  SilenceAlsa();
  auto silencer = std::make_unique<StderrSilencer>();
  {
    const StderrSilencer::Quiet quiet(*silencer);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why_not = SDL_GetError();
      return nullptr;
    }
  }
  SilenceAlsa();  // in case SDL only loaded it now
  const char* driver = SDL_GetCurrentAudioDriver();
  const bool on_pipewire = driver != nullptr && std::string_view(driver) == "pipewire";
  return std::unique_ptr<SdlDevice>(new SdlDevice(buffer_frames, on_pipewire, std::move(silencer)));
}

SdlDevice::~SdlDevice() {
  Close();
  const StderrSilencer::Quiet quiet(*silencer_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlDevice::Open(StreamPlayer& player, std::function<void()> lost, std::string& why_not) {
  Close();
  player_ = &player;
  lost_ = std::move(lost);
  lost_told_ = false;
  buffer_.assign(static_cast<std::size_t>(buffer_frames_), 0.0f);
  SDL_AudioSpec want{};
  want.freq = kSampleRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = static_cast<Uint16>(buffer_frames_);
  want.callback = &SdlDevice::Fill;
  want.userdata = this;
  SDL_AudioSpec have{};
  const StderrSilencer::Quiet quiet(*silencer_);
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    why_not = SDL_GetError();
    return false;
  }
  id_ = id;
  SDL_PauseAudioDevice(id, 0);  // the callback runs from here on
  return true;
}

void SdlDevice::Close() {
  const std::uint32_t id = id_.exchange(0);
  if (id == 0) return;
  const StderrSilencer::Quiet quiet(*silencer_);
  SDL_CloseAudioDevice(id);  // waits for a running callback and joins SDL's thread
}

void SdlDevice::Fill(void* self, unsigned char* stream, int bytes) {
  auto& device = *static_cast<SdlDevice*>(self);
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(Sint16);
  // One call for the whole buffer: the player keeps its line by the buffer's time.
  if (device.buffer_.size() < frames) device.buffer_.resize(frames);
  device.player_->Render(device.buffer_.data(), frames);
  auto* out = reinterpret_cast<Sint16*>(stream);
  std::transform(device.buffer_.begin(),
                 device.buffer_.begin() + static_cast<std::ptrdiff_t>(frames), out, Pcm16);
  // A device that went away (its server ended) is still asked at its pace, by SDL alone.
  const std::uint32_t id = device.id_;  // 0 while the device is being closed
  if (!device.lost_told_ && id != 0 && SDL_GetAudioDeviceStatus(id) == SDL_AUDIO_STOPPED) {
    device.lost_told_ = true;
    if (device.lost_) device.lost_();
  }
}

}  // namespace hosts::audio
