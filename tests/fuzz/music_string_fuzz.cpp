// SPDX-License-Identifier: MIT
// Music strings of arbitrary bytes, played one after the other through the console, so the
// music state one leaves is the next one's start. A broken string is refused with a
// FatalError naming PlayMusic; a good one queues only entries the loudspeaker can sound, and
// the music state stays in its ranges either way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/music_string.h"
#include "console/sound_sink.h"
#include "fuzz_support.h"

namespace {

// Checks every entry as the loudspeaker queues it.
class EntryCheck final : public console::SoundSink {
 public:
  void Queued(const console::ScheduledEntry& scheduled) override {
    const console::MusicEntry& e = scheduled.entry;
    fuzz::Expect(e.ticks >= 1 && e.ticks <= console::kLongestEntryTicks,
                 "an entry without a duration of 1 to 65535 ticks");
    // Silence, or a note of octave 0 to 6 (C of octave 0 is 65 Hz, B of octave 6 7902 Hz).
    fuzz::Expect(e.frequency == 0 || (e.frequency >= 65 && e.frequency <= 7902),
                 "a note outside the seven octaves");
    fuzz::Expect(scheduled.End() > scheduled.Start(), "an entry that ends before it starts");
  }
  void Silenced(console::Nanos) override {}
};

void ExpectSaneState(const console::MusicState& s) {
  fuzz::Expect(s.tempo >= 32 && s.tempo <= 255, "tempo out of range");
  fuzz::Expect(s.octave >= 0 && s.octave <= 6, "octave out of range");
  fuzz::Expect(s.length >= 1 && s.length <= 64, "default length out of range");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fuzz::Machine m;
  EntryCheck check;
  m.con.Speaker().AddSink(check);

  // Each line is one string for PlayMusic.
  std::size_t from = 0;
  while (from <= input.size()) {
    std::size_t end = input.find('\n', from);
    if (end == std::string_view::npos) end = input.size();
    const std::string_view music = input.substr(from, end - from);
    try {
      m.con.PlayMusic(music);
      // Foreground returns when all has played; background only waits for room.
      const std::size_t queued = m.con.Speaker().Queued().size();
      fuzz::Expect(queued <= 39, "more than 38 entries waiting besides the one sounding");
      if (!m.con.Speaker().State().background) fuzz::Expect(queued == 0, "foreground not done");
    } catch (const console::FatalError& error) {
      fuzz::Expect(std::string_view(error.what()).starts_with("PlayMusic: "),
                   "a refusal that does not name PlayMusic");
    }
    ExpectSaneState(m.con.Speaker().State());
    from = end + 1;
  }

  // The parser alone, with entries asked for one at a time past the end.
  console::MusicState state;
  try {
    console::MusicStringParser parser(input, state);
    for (std::size_t n = 0; n <= 4 * size + 4; ++n) {
      if (!parser.Next()) break;
    }
    fuzz::Expect(!parser.Next(), "entries after the end of the string");
  } catch (const console::FatalError&) {
  }
  ExpectSaneState(state);
  m.con.Speaker().RemoveSink(check);
  return 0;
}
