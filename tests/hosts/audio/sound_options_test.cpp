// SPDX-License-Identifier: MIT
#include "hosts/audio/sound_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace hosts::audio {
namespace {

struct OptionCase {
  std::vector<const char*> argv;  // without the program's name
  int index_after;                // where the option's last word is
  std::optional<std::string> result;
  SoundOptions options;
};

TEST(TakeSoundOption, ReadsMuteAndWav) {
  const OptionCase cases[] = {
      {{"--mute"}, 0, "", {true, ""}},
      {{"--wav", "out.wav"}, 1, "", {false, "out.wav"}},
      {{"--wav=out.wav"}, 0, "", {false, "out.wav"}},
      {{"--wav"}, 0, "--wav needs a file name", {}},
      {{"--wav", ""}, 0, "--wav needs a file name", {}},
      {{"--wav="}, 0, "--wav needs a file name", {}},
      // The next option is never taken as the name; given with "=", it is one on purpose.
      {{"--wav", "--mute"}, 0, "--wav needs a file name", {}},
      {{"--wav", "-"}, 0, "--wav needs a file name", {}},
      {{"--wav=--mute"}, 0, "", {false, "--mute"}},
      {{"--help"}, 0, std::nullopt, {}},
      {{"--muted"}, 0, std::nullopt, {}},
  };
  for (const OptionCase& c : cases) {
    SoundOptions options;
    int index = 0;
    const auto result =
        TakeSoundOption(static_cast<int>(c.argv.size()), c.argv.data(), index, options);
    EXPECT_EQ(result, c.result) << c.argv[0];
    EXPECT_EQ(index, c.index_after) << c.argv[0];
    EXPECT_EQ(options.mute, c.options.mute) << c.argv[0];
    if (!result || result->empty()) {
      EXPECT_EQ(options.wav_file, c.options.wav_file) << c.argv[0];
    }
  }
}

}  // namespace
}  // namespace hosts::audio
