// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "console/key_text.h"
#include "console/time_source.h"

namespace replay {

// The name and version on a replay file's first line.
inline constexpr const char* kFormatName = "tarvo-replay";
inline constexpr int kFormatVersion = 1;

// How far ahead of its sound every game runs (Loudspeaker::SetWakeLead): it decides when a
// foreground tone's wait ends, so a replay runs with the lead the recorded game ran with.
inline constexpr console::Nanos kWakeLead = std::chrono::milliseconds(10);

// What came into the game from outside, at a moment on the game's clock.
struct Event {
  enum class Kind {
    kKey,      // a key pressed into the console's keyboard
    kProgram,  // the help viewer ran and gave the screen back at `at`
    kMarker,   // the once-per-boot marker was read
  };
  Kind kind = Kind::kKey;
  console::Nanos at{0};
  console::KeyText key;       // kKey: one character, or 0 and a scan code
  bool started = true;        // kProgram: the program could be started
  std::optional<int> marker;  // kMarker: the byte read, none when none was stored
};

// A whole game: everything the game's course follows from.
struct Recording {
  // The time of day the game's clock started at, in microseconds since midnight.
  long long start_micros = 0;
  // The title screen was asked for (--intro).
  bool intro_now = false;
  std::vector<Event> events;  // in the order they happened, moments never going back
  // The moment the game ended; none when the file stops before its end (a game ended by a
  // lost terminal or a signal that left no end line), which then replays to its last event.
  std::optional<console::Nanos> end;
};

// The start as the game's clock reads it: seconds since midnight.
inline double StartTimeOfDay(long long start_micros) {
  return static_cast<double>(start_micros) * 1e-6;
}

}  // namespace replay
