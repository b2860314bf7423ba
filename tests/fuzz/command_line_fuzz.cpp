// SPDX-License-Identifier: MIT
// The game's command line with arbitrary words (the input split at its NUL bytes): reading
// it never fails; a refusal is one line without control characters; an option's value is
// never an option taken from the next word (only "--name=value" gives a value that starts
// with "-"); --scale is never taken without --window; and the same words read the same.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line/command_line.h"
#include "fuzz_support.h"

namespace {

bool GivenWithEquals(const std::vector<std::string>& words, const std::string& name,
                     const std::string& value) {
  for (const std::string& word : words) {
    if (word == name + "=" + value) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> words{"tarvo"};
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t from = 0; from <= bytes.size() && words.size() < 24;) {
    const std::size_t end = std::min(bytes.find('\0', from), bytes.size());
    words.push_back(bytes.substr(from, end - from));
    from = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& word : words) argv.push_back(word.c_str());
  const int argc = static_cast<int>(argv.size());
  argv.push_back(nullptr);

  const command_line::CommandLine line = command_line::ReadCommandLine(argc, argv.data());
  const command_line::CommandLine again = command_line::ReadCommandLine(argc, argv.data());
  fuzz::Expect(line.action == again.action && line.error == again.error,
               "the same words read differently");
  if (line.action == command_line::Action::kRefuse) {
    fuzz::Expect(!line.error.empty(), "a refusal without a reason");
    for (const char c : line.error) {
      fuzz::Expect(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F,
                   "a control character in a refusal");
    }
    return 0;
  }
  fuzz::Expect(line.error.empty(), "a reason without a refusal");
  if (line.action != command_line::Action::kPlay) return 0;
  const command_line::Options& options = line.options;
  fuzz::Expect(!options.window.scale_given || options.window.window, "--scale without --window");
  const std::string& wav = options.sound.wav_file;
  if (!wav.empty() && wav[0] == '-') {
    fuzz::Expect(GivenWithEquals(words, "--wav", wav), "--wav took an option as its file");
  }
  const std::string& shot = options.window.screenshot;
  if (!shot.empty() && shot[0] == '-') {
    fuzz::Expect(GivenWithEquals(words, "--screenshot", shot),
                 "--screenshot took an option as its file");
  }
  // Played means every word was an option, a value or a closing "--" with nothing after it.
  for (std::size_t i = 1; i < words.size(); ++i) {
    if (words[i] == "--") fuzz::Expect(i + 1 == words.size(), "a word after \"--\" was taken");
  }
  return 0;
}
