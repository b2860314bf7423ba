// SPDX-License-Identifier: MIT
#include "hosts/audio/sound_options.h"

#include <string_view>

namespace hosts::audio {

std::optional<std::string> TakeSoundOption(int argc, const char* const* argv, int& index,
                                           SoundOptions& options) {
  const std::string_view arg = argv[index];
  if (arg == "--mute") {
    options.mute = true;
    return std::string();
  }
  constexpr std::string_view kWav = "--wav";
  if (arg == kWav) {
    // The next word is the file's name unless it is an option of its own: "--wav --mute"
    // lacks a name, "--wav=--mute" gives that one on purpose.
    if (index + 1 >= argc || argv[index + 1][0] == '\0' || argv[index + 1][0] == '-') {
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

}  // namespace hosts::audio
