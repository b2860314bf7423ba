#include "hosts/audio/sound_options.h"

#include <string_view>

namespace console::audio {

std::optional<std::string> TakeSoundOption(int argc, const char* const* argv, int& index,
                                           SoundOptions& options) {
  const std::string_view arg = argv[index];
  if (arg == "--mute") {
    options.mute = true;
    return std::string();
  }
  constexpr std::string_view kWav = "--wav";
  if (arg == kWav) {
    if (index + 1 >= argc || std::string_view(argv[index + 1]).empty()) {
      return std::string("--wav needs a file name");
    }
    options.wav_file = argv[++index];
    return std::string();
  }
  if (arg.starts_with("--wav=")) {
    options.wav_file = std::string(arg.substr(kWav.size() + 1));
    if (options.wav_file.empty()) return std::string("--wav needs a file name");
    return std::string();
  }
  return std::nullopt;
}

}  // namespace console::audio
