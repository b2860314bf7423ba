// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace hosts::audio {

// What the command line asks of the sound.
struct SoundOptions {
  bool mute = false;     // --mute: nothing audible; the game keeps the sound's timing
  std::string wav_file;  // --wav FILE: record the loudspeaker to FILE; empty for none
};

// The lines of the usage text that describe the sound options.
inline constexpr const char* kSoundUsage =
    "  --wav FILE         record the loudspeaker to FILE (16-bit mono WAV)\n"
    "  --mute             play no sound (the game keeps the sound's timing)\n";

// Reads argv[index] as a sound option: "--mute", "--wav FILE" or "--wav=FILE". Returns
// nullopt when it is none. Otherwise stores it in `options`, leaves `index` at the option's
// last word and returns an empty text, or a message when it is broken ("--wav" without a
// file name). A next word that starts with "-" is never taken as the file's name: "--wav
// --mute" lacks one, "--wav=--mute" names that file.
std::optional<std::string> TakeSoundOption(int argc, const char* const* argv, int& index,
                                           SoundOptions& options);

}  // namespace hosts::audio
