// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "console/music_entry.h"

namespace console {

enum class Articulation { kNormal, kLegato, kStaccato };

// The music state that one string leaves for the next, for the whole run.
struct MusicState {
  int tempo = 120;  // quarter notes a minute, 32-255
  int octave = 4;   // 0-6
  int length = 4;   // default note length, 1-64 (4 = a quarter note)
  Articulation articulation = Articulation::kNormal;
  bool background = false;  // MB: PlayMusic returns once the string is queued
  friend bool operator==(const MusicState&, const MusicState&) = default;
};

// Frequency in Hz of a semitone (0 = C to 11 = B) of an octave 0-6: the octave-6 table
// divided by 2 to the power 6 - octave, halves rounded up (octave 2: C 262, A 440).
int NoteFrequency(int octave, int semitone);

// The one or two queue entries of a note or a rest.
struct NoteEntries {
  std::array<MusicEntry, 2> entries{};
  int count = 0;
};

// The entries of a note of `frequency` Hz, or a rest when it is 0, of `length` (1-64) with
// `dots` dots at `tempo`: base = floor(96000 / (tempo x length)) length units of 1.5 ticks,
// each dot adding half of the previous addition. A rest is one silent entry of the whole;
// a note is its sounding part and, unless legato or the gap comes to 0 units, a silent gap:
// normal 7/8 and 1/8, staccato 3/4 and 1/4 (floors; a sounding part of 0 units becomes 1).
// Ticks are floor(1.5 x units), at most 65535.
NoteEntries NoteDurations(int frequency, int length, int dots, int tempo,
                          Articulation articulation);

// Reads a music string command by command, changing `state` as it goes, and hands out the
// queue entries one at a time, so that the caller can wait for room in the queue between
// two entries of the same note. A broken string (an unknown command, C-, F-, B#, E#, a value
// out of range, a missing number) throws FatalError naming the string and the place; the
// entries and state changes before that place have already been handed out and made.
class MusicStringParser {
 public:
  // Both must outlive the parser.
  MusicStringParser(std::string_view text, MusicState& state);

  // The next queue entry, or nullopt at the end of the string.
  std::optional<MusicEntry> Next();

 private:
  void ReadCommand();          // reads commands until one queues entries or the string ends
  void ReadNote(char letter);  // upper case A-G, already read
  void QueueNote(int frequency, int length, int dots);
  void SkipBlanks();
  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const;  // upper case; 0 at the end
  std::optional<int> ReadNumber();
  int ReadRequiredNumber(char command, int low, int high);
  int ReadDots();
  [[noreturn]] void Fail(std::size_t at, std::string_view what) const;

  std::string_view text_;
  MusicState& state_;
  std::size_t pos_ = 0;
  NoteEntries pending_;
  int pending_next_ = 0;
};

}  // namespace console
