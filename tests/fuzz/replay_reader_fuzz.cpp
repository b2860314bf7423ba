// SPDX-License-Identifier: MIT
// The replay file's reader with arbitrary bytes: it either refuses the file with one line
// naming the file, or reads a recording whose moments never go back and whose keys are key
// texts; a recording read is written out again as the same recording.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "replay/replay_reader.h"
#include "replay/replay_text.h"

namespace {

std::string Written(const replay::Recording& recording) {
  std::string text = replay::HeadLines(recording.start_micros, recording.intro_now);
  for (const replay::Event& event : recording.events) {
    switch (event.kind) {
      case replay::Event::Kind::kKey:
        text += replay::KeyLine(event.at, event.key);
        break;
      case replay::Event::Kind::kProgram:
        text += replay::ProgramLine(event.at, event.started);
        break;
      case replay::Event::Kind::kMarker:
        text += replay::MarkerLine(event.at, event.marker);
        break;
    }
  }
  if (recording.end) text += replay::EndLine(*recording.end);
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  replay::Recording recording;
  try {
    recording = replay::ReadRecording(input, "fuzz.rpl");
  } catch (const replay::ReplayError& error) {
    const std::string_view message = error.what();
    fuzz::Expect(message.starts_with("fuzz.rpl"), "a refusal that does not name the file");
    fuzz::Expect(message.find('\n') == std::string_view::npos, "a refusal of more than a line");
    return 0;
  }
  console::Nanos last{0};
  for (const replay::Event& event : recording.events) {
    fuzz::Expect(event.at >= last, "moments going back");
    last = event.at;
    if (event.kind == replay::Event::Kind::kKey) {
      const bool one = event.key.size() == 1 && event.key[0] != '\0';
      const bool scan = event.key.size() == 2 && event.key[0] == '\0';
      fuzz::Expect(one || scan, "a key that is no key text");
    }
  }
  const replay::Recording again = replay::ReadRecording(Written(recording), "again.rpl");
  fuzz::Expect(Written(again) == Written(recording), "a recording that changes when written");
  return 0;
}
