#include "hosts/audio/sdl_device.h"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace console::audio {

namespace {

constexpr int kWantedRate = 48000;
constexpr int kBufferFrames = 1024;
constexpr float kVolume = 0.2f;  // a moderate level: the plain square wave is loud

// Points file descriptor 2 at /dev/null for as long as it lives.
class QuietStderr {
 public:
  QuietStderr() {
    std::fflush(stderr);
    saved_ = ::dup(2);
    const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null_fd >= 0) ::dup2(null_fd, 2);
    if (null_fd >= 0) ::close(null_fd);
  }
  ~QuietStderr() {
    std::fflush(stderr);
    if (saved_ >= 0) {
      ::dup2(saved_, 2);
      ::close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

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

std::unique_ptr<SdlDevice> SdlDevice::Open(std::string& why_not) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // the terminal host handles the signals
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Tarvolenquistramonde");
  SDL_LogSetOutputFunction(&NoLog, nullptr);
  SilenceAlsa();
  const QuietStderr quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why_not = SDL_GetError();
    return nullptr;
  }
  SilenceAlsa();  // in case SDL only loaded it now

  std::unique_ptr<SdlDevice> device(new SdlDevice());
  SDL_AudioSpec want{};
  want.freq = kWantedRate;
  want.format = AUDIO_S16SYS;
  want.channels = 1;
  want.samples = kBufferFrames;
  want.callback = &SdlDevice::Fill;
  want.userdata = device.get();
  SDL_AudioSpec have{};
  device->id_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device->id_ == 0) {
    why_not = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  device->rate_ = have.freq;
  device->buffer_.resize(have.samples);
  device->player_ = std::make_unique<StreamPlayer>(have.freq, SquareWave::Shape::kSmooth, kVolume);
  SDL_PauseAudioDevice(device->id_, 0);
  return device;
}

SdlDevice::~SdlDevice() {
  const QuietStderr quiet;
  SDL_CloseAudioDevice(id_);  // waits for a running callback
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlDevice::Fill(void* self, unsigned char* stream, int bytes) {
  auto& device = *static_cast<SdlDevice*>(self);
  const std::size_t frames = static_cast<std::size_t>(bytes) / sizeof(Sint16);
  // One call for the whole buffer: the player places new runs by the buffer's time.
  if (device.buffer_.size() < frames) device.buffer_.resize(frames);
  device.player_->Render(device.buffer_.data(), frames);
  auto* out = reinterpret_cast<Sint16*>(stream);
  for (std::size_t i = 0; i < frames; ++i) {
    out[i] =
        static_cast<Sint16>(std::lround(std::clamp(device.buffer_[i], -1.0f, 1.0f) * 32767.0f));
  }
}

}  // namespace console::audio
