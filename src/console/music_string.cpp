// SPDX-License-Identifier: MIT
#include "console/music_string.h"

#include <algorithm>
#include <string>

#include "console/fatal_error.h"

namespace console {

namespace {

// Octave 6, C to B, in Hz.
constexpr std::array<int, 12> kOctave6 = {4186, 4435, 4699, 4978, 5274, 5588,
                                          5920, 6272, 6645, 7040, 7459, 7902};

// Semitones of the letters A to G above C.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

// Length units of one whole note at tempo 1: a quarter note at tempo 120 is 200 units.
constexpr int kWholeNoteUnits = 96000;

// A number larger than any argument; digits beyond it no longer change the value.
constexpr int kNumberCeiling = 1'000'000;

// One unit is 1.5 music-clock ticks, rounded down: 175 units give 262. The result is capped at the
// longest entry the queue can hold.
int UnitsToTicks(int units) {
  return static_cast<int>(std::min<std::int64_t>(units * 3LL / 2, kLongestEntryTicks));
}

}  // namespace

// Each octave below 6 halves the table's pitch: octave 2, semitone 9 has divisor 16, and 7040 / 16
// = 440 Hz. The shift and the table index need an octave of 0 to 6 and a semitone of 0 to 11,
// which the parser's checks ensure.
int NoteFrequency(int octave, int semitone) {
  const int divisor = 1 << (6 - octave);
  // Halves round up: floor(f / d + 1/2) in whole numbers.
  return (2 * kOctave6[static_cast<std::size_t>(semitone)] + divisor) / (2 * divisor);
}

NoteEntries NoteDurations(int frequency, int length, int dots, int tempo,
                          Articulation articulation) {
  // Tempo 120 and length 4 give 96000 / 480 = 200 units. Within the parser's ranges the result is
  // at least 5 (tempo 255, length 64).
  const int base = kWholeNoteUnits / (tempo * length);
  int total = base;
  int addition = base;
  // Each dot adds half of the previous addition: 200 units become 300 with one dot and 350 with
  // two. Stopping at an addition of 0 bounds the loop however many dots are written.
  for (int i = 0; i < dots && addition > 0; ++i) {
    addition /= 2;
    total += addition;
  }
  NoteEntries out;
  // A rest is a single silent entry of full length, whatever the articulation.
  if (frequency == 0) {
    out.entries[0] = {0, UnitsToTicks(total)};
    out.count = 1;
    return out;
  }
  int sounding = total;
  int gap = 0;
  switch (articulation) {
    case Articulation::kNormal:
      // 200 units split into 175 sounding and 25 silent, which become 262 and 37 ticks.
      sounding = 7 * total / 8;
      gap = total / 8;
      break;
    case Articulation::kStaccato:
      sounding = 3 * total / 4;
      gap = total / 4;
      break;
    case Articulation::kLegato:
      break;
  }
  out.entries[0] = {frequency, UnitsToTicks(std::max(sounding, 1))};
  out.count = 1;
  // A gap that rounds down to 0 units is left out, because a queue entry lasts at least 1 tick.
  if (gap > 0) out.entries[out.count++] = {0, UnitsToTicks(gap)};
  return out;
}

MusicStringParser::MusicStringParser(std::string_view text, MusicState& state)
    : text_(text), state_(state) {}

std::optional<MusicEntry> MusicStringParser::Next() {
  // Both entries of a note are handed out before more text is read. A count still 0 after
  // ReadCommand means the text is used up.
  if (pending_next_ == pending_.count) {
    pending_ = {};
    pending_next_ = 0;
    ReadCommand();
    if (pending_.count == 0) return std::nullopt;
  }
  return pending_.entries[static_cast<std::size_t>(pending_next_++)];
}

char MusicStringParser::Peek() const {
  // The 0 matches no command, sign or dot, so callers can compare without testing for the end
  // first.
  if (AtEnd()) return 0;
  const char c = text_[pos_];
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

void MusicStringParser::SkipBlanks() {
  while (!AtEnd() && text_[pos_] == ' ') ++pos_;
}

std::optional<int> MusicStringParser::ReadNumber() {
  SkipBlanks();
  if (AtEnd() || text_[pos_] < '0' || text_[pos_] > '9') return std::nullopt;
  int value = 0;
  while (!AtEnd() && text_[pos_] >= '0' && text_[pos_] <= '9') {
    // Clamping at each digit keeps the next product within int, and the ceiling still fails the
    // range checks of the callers.
    value = std::min(value * 10 + (text_[pos_] - '0'), kNumberCeiling);
    ++pos_;
  }
  return value;
}

int MusicStringParser::ReadRequiredNumber(char command, int low, int high) {
  // The caller has already stepped past the command letter, so this is the letter's own position
  // for the error message.
  const std::size_t command_at = pos_ - 1;
  const std::optional<int> value = ReadNumber();
  if (!value) Fail(command_at, std::string(1, command) + " needs a number");
  if (*value < low || *value > high) {
    Fail(command_at, std::string(1, command) + std::to_string(*value) + " is outside " +
                         std::to_string(low) + " to " + std::to_string(high));
  }
  return *value;
}

int MusicStringParser::ReadDots() {
  int dots = 0;
  for (;;) {
    SkipBlanks();
    if (Peek() != '.') return dots;
    ++pos_;
    ++dots;
  }
}

void MusicStringParser::QueueNote(int frequency, int length, int dots) {
  pending_ = NoteDurations(frequency, length, dots, state_.tempo, state_.articulation);
}

void MusicStringParser::ReadNote(char letter) {
  const std::size_t note_at = pos_ - 1;
  int semitone = kLetterSemitone[static_cast<std::size_t>(letter - 'A')];
  SkipBlanks();
  const char sign = Peek();
  if (sign == '#' || sign == '+' || sign == '-') {
    ++pos_;
    const bool flat = sign == '-';
    // A sharp or flat stays in the octave, so none exists below C or above B (nor E#, F-).
    if ((flat && (letter == 'C' || letter == 'F')) || (!flat && (letter == 'B' || letter == 'E'))) {
      Fail(note_at, std::string(1, letter) + sign + " is not a note");
    }
    // The refusals above keep the table index within 0 to 11: C- would give -1 and B# would give
    // 12.
    semitone += flat ? -1 : 1;
  }
  int length = state_.length;
  if (const std::optional<int> given = ReadNumber()) {
    if (*given > 64) Fail(note_at, "note length " + std::to_string(*given) + " is above 64");
    // Length 0 counts as no length given, so C0 lasts as long as a plain C.
    if (*given > 0) length = *given;
  }
  const int dots = ReadDots();
  QueueNote(NoteFrequency(state_.octave, semitone), length, dots);
}

// Commands that only change the state loop on to the next one; a note or rest fills pending_ and
// returns.
void MusicStringParser::ReadCommand() {
  for (;;) {
    SkipBlanks();
    if (AtEnd()) return;
    const std::size_t at = pos_;
    const char command = Peek();
    ++pos_;
    switch (command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        ReadNote(command);
        return;
      case 'N': {
        const int number = ReadRequiredNumber('N', 0, 84);
        const int dots = ReadDots();
        // N1 is the C of octave 0. N34 gives 33 = 2 x 12 + 9, the A of octave 2 at 440 Hz.
        const int frequency = number == 0 ? 0 : NoteFrequency((number - 1) / 12, (number - 1) % 12);
        QueueNote(frequency, state_.length, dots);
        return;
      }
      case 'P': {
        const int length = ReadRequiredNumber('P', 0, 64);
        // Read even for P0, since a dot left behind would be refused as an unknown command.
        const int dots = ReadDots();
        if (length == 0) break;  // P0 is no rest at all
        QueueNote(0, length, dots);
        return;
      }
      case 'O':
        state_.octave = ReadRequiredNumber('O', 0, 6);
        break;
      case '<':
        // Stepping stops at octaves 0 and 6 without an error, whereas O refuses a number outside
        // them.
        state_.octave = std::max(state_.octave - 1, 0);
        break;
      case '>':
        state_.octave = std::min(state_.octave + 1, 6);
        break;
      case 'L':
        state_.length = ReadRequiredNumber('L', 1, 64);
        break;
      case 'T':
        state_.tempo = ReadRequiredNumber('T', 32, 255);
        break;
      case 'M': {
        SkipBlanks();
        const char mode = Peek();
        if (mode == 'F' || mode == 'B') {
          state_.background = mode == 'B';
        } else if (mode == 'N') {
          state_.articulation = Articulation::kNormal;
        } else if (mode == 'L') {
          state_.articulation = Articulation::kLegato;
        } else if (mode == 'S') {
          state_.articulation = Articulation::kStaccato;
        } else {
          Fail(at, "M must be followed by F, B, N, L or S");
        }
        ++pos_;
        break;
      }
      default:
        Fail(at, "unknown command");
    }
  }
}

// Positions count from 0 inside the parser and from 1 in the message. State changes made earlier
// in the string are not undone.
void MusicStringParser::Fail(std::size_t at, std::string_view what) const {
  std::string detail = "\"";
  detail += text_;
  detail += "\" at character ";
  detail += std::to_string(at + 1);
  detail += ": ";
  detail += what;
  Refuse("PlayMusic", detail);
}

}  // namespace console
