// SPDX-License-Identifier: MIT
#include "console/music_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/fatal_error.h"

namespace console {
namespace {

// Calls Next until it comes back empty, so the entries keep the order of the string. The state is
// the caller's own object: settings in the string remain in it afterwards, and a FatalError from
// the parser passes straight through.
std::vector<MusicEntry> Parse(std::string_view text, MusicState& state) {
  MusicStringParser parser(text, state);
  std::vector<MusicEntry> out;
  while (const std::optional<MusicEntry> entry = parser.Next()) out.push_back(*entry);
  return out;
}

std::vector<MusicEntry> Parse(std::string_view text) {
  MusicState state;
  return Parse(text, state);
}

// The second argument counts semitones, from 0 for C to 11 for B. Each octave below 6 halves the
// table value once more: octave 2 divides by 16, so 4186 / 16 = 261.6 gives 262.
TEST(NoteFrequency, OctaveSixTableHalvedWithHalvesRoundedUp) {
  // Octave 6 as given, octave 2 holds C 262 and A 440, octave 0 runs from 65 to 123.
  const int octave6[12] = {4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};
  for (int s = 0; s < 12; ++s) EXPECT_EQ(NoteFrequency(6, s), octave6[s]) << s;
  EXPECT_EQ(NoteFrequency(2, 0), 262);
  EXPECT_EQ(NoteFrequency(2, 9), 440);
  // Tells one rounding from many: 4186 / 64 = 65.4 gives 65, while rounding at each halving would
  // go 2093, 1047, 524, 262, 131, 66.
  EXPECT_EQ(NoteFrequency(0, 0), 65);
  EXPECT_EQ(NoteFrequency(0, 9), 110);
  EXPECT_EQ(NoteFrequency(0, 11), 123);
  EXPECT_EQ(NoteFrequency(5, 1), 2218);  // 4435 / 2 = 2217.5
  EXPECT_EQ(NoteFrequency(4, 0), 1047);  // 4186 / 4 = 1046.5
  EXPECT_EQ(NoteFrequency(4, 8), 1661);  // 6645 / 4 = 1661.25
}

// The expected ticks follow from whole units: 96000 / (tempo x length), cut to a whole number, at
// one and a half ticks to the unit, cut again. Length 12 at tempo 120 has 66 units. The sounding
// part and the gap are each cut on their own, so together they can fall short of the base: 66
// units give 57 and 8.
TEST(NoteDurations, ShortestNoteHasNoGapAndZeroSoundingBecomesOne) {
  // T255 L64: base 5 units; 7/8 is 4 units = 6 ticks, the gap of 0 units is not queued.
  NoteEntries n = NoteDurations(1000, 64, 0, 255, Articulation::kNormal);
  ASSERT_EQ(n.count, 1);
  EXPECT_EQ(n.entries[0], (MusicEntry{1000, 6}));
  // A base of 1 unit: the sounding part of floor(7/8) = 0 units becomes 1.
  n = NoteDurations(1000, 1, 0, 96000, Articulation::kNormal);
  ASSERT_EQ(n.count, 1);
  EXPECT_EQ(n.entries[0], (MusicEntry{1000, 1}));
  // A legato whole note at tempo 1 would be 144000 ticks: held at 65535.
  n = NoteDurations(1000, 1, 0, 1, Articulation::kLegato);
  ASSERT_EQ(n.count, 1);
  EXPECT_EQ(n.entries[0].ticks, 65535);
}

struct ParseCase {
  const char* text;
  // A normal or staccato note gives its sound and then a gap of frequency 0, unless the gap comes
  // to 0 units. A legato note or a rest gives one entry, a pure setting none.
  std::vector<MusicEntry> entries;
  MusicState state;  // after the string, from the start values
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// ParseCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class MusicStringCases : public ::testing::TestWithParam<ParseCase> {};

// The state needs its own check because strings such as "O6>" queue nothing: only the state shows
// that the octave is held at 6.
TEST_P(MusicStringCases, QueuesTheseEntriesAndLeavesThisState) {
  const ParseCase& c = GetParam();
  MusicState state;
  EXPECT_EQ(Parse(c.text, state), c.entries) << c.text;
  EXPECT_EQ(state, c.state) << c.text;
}

const MusicState kStart{};
// Fills MusicState by position, so the values must follow the order of its members. Tempo, octave
// and length are all ints here, and a swap of them would still compile.
MusicState With(int tempo, int octave, int length, Articulation a = Articulation::kNormal,
                bool background = false) {
  return {tempo, octave, length, a, background};
}

// A quarter note at tempo 120 is 200 units: 175 sounding (262 ticks) and 25 of gap (37).
INSTANTIATE_TEST_SUITE_P(
    Notation, MusicStringCases,
    ::testing::Values(
        ParseCase{"A", {{1760, 262}, {0, 37}}, kStart},
        ParseCase{"a", {{1760, 262}, {0, 37}}, kStart},
        ParseCase{"C", {{1047, 262}, {0, 37}}, kStart},
        ParseCase{"C#", {{1109, 262}, {0, 37}}, kStart},
        ParseCase{"c+", {{1109, 262}, {0, 37}}, kStart},
        ParseCase{"D-", {{1109, 262}, {0, 37}}, kStart},
        ParseCase{"A-", {{1661, 262}, {0, 37}}, kStart},  // G sharp of the same octave
        ParseCase{"B", {{1976, 262}, {0, 37}}, kStart},
        ParseCase{"A8", {{1760, 130}, {0, 18}}, kStart},
        ParseCase{"A08", {{1760, 130}, {0, 18}}, kStart},
        ParseCase{"A0", {{1760, 262}, {0, 37}}, kStart},  // 0: the default length
        ParseCase{"A.", {{1760, 393}, {0, 55}}, kStart},
        ParseCase{"A4..", {{1760, 459}, {0, 64}}, kStart},
        ParseCase{"G#8.", {{1661, 196}, {0, 27}}, kStart},
        ParseCase{"A8 A", {{1760, 130}, {0, 18}, {1760, 262}, {0, 37}}, kStart},
        ParseCase{"ML A", {{1760, 300}}, With(120, 4, 4, Articulation::kLegato)},
        ParseCase{"MS A", {{1760, 225}, {0, 75}}, With(120, 4, 4, Articulation::kStaccato)},
        ParseCase{"ML MN A", {{1760, 262}, {0, 37}}, kStart},
        ParseCase{"N0", {{0, 300}}, kStart},  // a rest of the default length
        ParseCase{"N1", {{65, 262}, {0, 37}}, kStart},
        ParseCase{"N05", {{82, 262}, {0, 37}}, kStart},
        ParseCase{"N84", {{7902, 262}, {0, 37}}, kStart},
        ParseCase{"N34.", {{440, 393}, {0, 55}}, kStart}, ParseCase{"P4", {{0, 300}}, kStart},
        ParseCase{"P4.", {{0, 450}}, kStart}, ParseCase{"P0", {}, kStart},
        ParseCase{"P0.", {}, kStart}, ParseCase{"O0", {}, With(120, 0, 4)},
        ParseCase{"O6 A", {{7040, 262}, {0, 37}}, With(120, 6, 4)},
        ParseCase{">", {}, With(120, 5, 4)}, ParseCase{"<<", {}, With(120, 2, 4)},
        ParseCase{"O6>", {}, With(120, 6, 4)}, ParseCase{"O0<", {}, With(120, 0, 4)},
        ParseCase{"L8", {}, With(120, 4, 8)}, ParseCase{"L02", {}, With(120, 4, 2)},
        ParseCase{"L64", {}, With(120, 4, 64)},
        ParseCase{"T32 L1 A", {{1760, 3937}, {0, 562}}, With(32, 4, 1)},
        ParseCase{"T255L64A", {{1760, 6}}, With(255, 4, 64)},
        ParseCase{"MB", {}, With(120, 4, 4, Articulation::kNormal, true)},
        ParseCase{"mb mf", {}, kStart}, ParseCase{"", {}, kStart}, ParseCase{"   ", {}, kStart},
        ParseCase{" m b t 180 ", {}, With(180, 4, 4, Articulation::kNormal, true)},
        ParseCase{"t 180 o 2 l 8 a # 4 .", {{466, 261}, {0, 36}}, With(180, 2, 8)},
        ParseCase{"L000000000000000000004", {}, kStart},
        ParseCase{"o0l3a", {{110, 348}, {0, 49}}, With(120, 0, 3)},
        ParseCase{"mbl02n00n00l12",
                  {{0, 600}, {0, 600}},
                  With(120, 4, 12, Articulation::kNormal, true)}));

TEST(MusicString, StateCarriesFromOneStringToTheNext) {
  // N notes of length 12: 57 + 7 ticks at tempo 180, 85 + 12 at tempo 120.
  MusicState state;
  // N counts semitones from 1 through all octaves, whatever octave is set: 30 is 29 above the
  // lowest C, so semitone 5 of octave 2, and 5588 / 16 = 349. The length does apply.
  EXPECT_EQ(Parse("l12n30", state), (std::vector<MusicEntry>{{349, 85}, {0, 12}}));
  Parse("t180", state);
  EXPECT_EQ(Parse("n30", state), (std::vector<MusicEntry>{{349, 57}, {0, 7}}));
  EXPECT_EQ(state, With(180, 4, 12));
}

TEST(MusicString, HandsOutOneEntryAtATime) {
  // The state changes of a command are made only when the parser reaches it.
  MusicState state;
  MusicStringParser parser("A MB T200 B", state);
  EXPECT_EQ(parser.Next(), (MusicEntry{1760, 262}));
  EXPECT_EQ(parser.Next(), (MusicEntry{0, 37}));
  // Both entries of A are out, but MB stands behind them in the string. A parser that read ahead
  // would have set the flag by now.
  EXPECT_FALSE(state.background);
  // This one call works through MB and T200 before it reaches a note to hand out. B is 7902 / 4 =
  // 1975.5, rounded up.
  EXPECT_EQ(parser.Next()->frequency, 1976);
  EXPECT_TRUE(state.background);
  EXPECT_EQ(state.tempo, 200);
  EXPECT_TRUE(parser.Next().has_value());
  EXPECT_FALSE(parser.Next().has_value());
  EXPECT_FALSE(parser.Next().has_value());
}

TEST(MusicString, NeverReadsPastTheEndOfItsText) {
  // Each view stops before characters that would change its meaning if read.
  const std::string buffer = "A8L12MBN1";
  // The view is made before the cut: substr on the string itself would copy the piece and leave no
  // neighbour to read. The next character here is 8, which would turn the quarter of 262 ticks
  // into an eighth of 130.
  EXPECT_EQ(Parse(std::string_view(buffer).substr(0, 1)),
            (std::vector<MusicEntry>{{1760, 262}, {0, 37}}));
  MusicState state;
  // Each of these three letters needs something after it, and the buffer has just that right
  // behind the view: 12, B and 1. A parser that read on would accept them.
  EXPECT_THROW(Parse(std::string_view(buffer).substr(2, 1), state), FatalError);  // "L"
  EXPECT_THROW(Parse(std::string_view(buffer).substr(5, 1), state), FatalError);  // "M"
  EXPECT_THROW(Parse(std::string_view(buffer).substr(7, 1), state), FatalError);  // "N"
  Parse(std::string_view(buffer).substr(2, 2), state);                            // "L1"
  EXPECT_EQ(state.length, 1);
}

struct Refusal {
  const char* text;
  // Names the first character of the refused command, not the one at fault: "L 65" gives 1, and
  // "T120 O7" gives 6, the O. In "L2 3" the blank ends the number, so 3 counts as a command of its
  // own, at 4.
  int place;  // character, counted from 1, that the message names
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << '"' << r.text << '"'; }

class MusicStringRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(MusicStringRefusals, StopWithAMessageNamingTheStringAndThePlace) {
  const Refusal& r = GetParam();
  try {
    Parse(r.text);
    ADD_FAILURE() << "accepted " << r.text;
  } catch (const FatalError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find("PlayMusic"), std::string::npos) << message;
    EXPECT_NE(message.find(std::string("\"") + r.text + "\""), std::string::npos) << message;
    // The colon is part of the search so that place 1 does not match a message that says character
    // 12.
    EXPECT_NE(message.find("at character " + std::to_string(r.place) + ":"), std::string::npos)
        << message;
  }
}

// Several cases stand one step outside a range whose edge the cases above accept: T31 and T256
// beside T32 and T255, L65 beside L64, N85 beside N84. The twenty nines exceed 64 bits, so a
// number that wrapped could land in range.
INSTANTIATE_TEST_SUITE_P(
    Notation, MusicStringRefusals,
    ::testing::Values(Refusal{"C-", 1}, Refusal{"c-", 1}, Refusal{"F-", 1}, Refusal{"B#", 1},
                      Refusal{"B+", 1}, Refusal{"E#", 1}, Refusal{"AA E+", 4}, Refusal{"H", 1},
                      Refusal{"X", 1}, Refusal{"1", 1}, Refusal{"#", 1}, Refusal{".", 1},
                      Refusal{"A,", 2}, Refusal{"M", 1}, Refusal{"MX", 1}, Refusal{"T120 O7", 6},
                      Refusal{"O", 1}, Refusal{"L0", 1}, Refusal{"L65", 1}, Refusal{"L 65", 1},
                      Refusal{"L99999999999999999999", 1}, Refusal{"T31", 1}, Refusal{"T256", 1},
                      Refusal{"T", 1}, Refusal{"N85", 1}, Refusal{"N", 1},
                      Refusal{"N000000000000085", 1}, Refusal{"P65", 1}, Refusal{"P", 1},
                      Refusal{"A65", 1}, Refusal{"L2 3", 4}));

TEST(MusicString, EveryTuneOfTheGameParses) {
  // In the order a long game plays them, with the one music state carried through.
  const std::vector<std::string> tunes = {
      // intro
      "MB O3A6O4E16L8EE16FEFGL8EEDL16DDL8CDE4P4",
      "MB O3A6B16O4L8CDL16EFEDCO3B16A8B16O4L16DCO3BBAG#O3AB4P6",
      "MB O2A6B16O3C8D8L16EFEDCO2BA8L16BO3DCO2BBAAG#A2",
      // a guess with no digit in the secret, snitch, reset
      "o0l3a", "mb t180 o2p2p8l8gggl2e-p24p8l8fffl2d", "O2L16BO3DCO2BBAAG#A2",
      // the win tune
      "mbl02n00n00l12", "n36n34n33n34n37n22n17n10n39n37n36n37n39n22n17n10n42",
      "n41n40n41n48n46n45n46n48n46n45n46n49n22n17n10n46n34",
      "n49n34n48n29n46n29n44n29n46n29n48n29n46n29n44n29n46",
      "n29n48n29n46n29n44n29n43n29n41n36n32n29n41n25n42n25",
      "n44n25n44n25n46n44n42n41n39n32n27n20n41n25n42n25n44",
      "n25n44n25n46n44n42n41n39n32n27n20n37n20n39n20n41n20",
      "n41n20n42n41n39n37n36n24n17n12n37n20n39n20n41n20n41",
      "n20n42n41n39n37n36n17n12n05n36n34n33n34n37n22n17n10",
      "MBn39n37n36n37n41n22n17n10n42n41n40n41n48n46n45n46n48",
      "MBn46n45n46n49n22n17n10n46n22n48n22n49n22n48n22n46n22",
      "MBn45n22n46n27n41n27n42n27n39n27n37n30n25n18n36n29n24",
      "MBn17n34n10n14n17n34n17n36n17n38n17n21n24n34n17n36n17",
      "MBn38n17n36n17n34n17n33n17n31n17n33n17n34n17n36n17n33",
      "MBn17n29n17n34n17n36n17n38n17n21n24n34n17n36n17n38n17",
      "MBn36n17n34n17n33n17n31n17n36n17n33n17n29n17n34n17n14",
      "MBn10n34n17n36n17n38n17n21n24n34n17n36n17n38n17n36n17",
      "MBn34n17n33n17n31n17n33n17n34n17n36n17n33n17n29n17n34",
      "MBn17n36n17n38n17n21n24n34n17n36n17n38n17n36n17n34n17",
      "MBn33n17n31n17n36n17n33n17n29n17n34n17n13n10n36n34n33",
      "MBn34n37n22n17n10n39n37n36n37n39n22n17n10n42n41n40n41",
      "MBn48n46n45n46n48n46n45n46n49n22n17n10n46n22n48n22n49",
      "MBn22n48n22n46n22n45n22n46n27n41n27n42n27n39n27n37n32", "MBn29n25n36n24n29n33n34n34n34n34"};
  MusicState state;
  for (const std::string& tune : tunes) EXPECT_NO_THROW(Parse(tune, state)) << tune;
  // What is left comes from different tunes, so their order matters: tempo 180 from the one with
  // "mb t180", octave 2 from the tune after it, length 12 from the end of "mbl02n00n00l12". The N
  // notes that follow change none of these.
  EXPECT_EQ(state, With(180, 2, 12, Articulation::kNormal, true));
}

TEST(MusicString, SnitchTuneEntries) {
  // Eight notes of two entries and four rests at tempo 180, ending in length 2.
  MusicState state;
  // Rests take one entry and notes two, which gives the places checked below: P2 and P8 at 0 and
  // 1, three G from 2 to 7, E flat at 8 and 9, P24 at 10.
  const std::vector<MusicEntry> entries = Parse("mb t180 o2p2p8l8gggl2e-p24p8l8fffl2d", state);
  EXPECT_EQ(entries.size(), 20u);
  EXPECT_EQ(entries[0], (MusicEntry{0, 399}));   // P2
  EXPECT_EQ(entries[1], (MusicEntry{0, 99}));    // P8
  EXPECT_EQ(entries[2], (MusicEntry{392, 85}));  // G8
  EXPECT_EQ(entries[3], (MusicEntry{0, 12}));
  EXPECT_EQ(entries[8], (MusicEntry{311, 348}));  // E-2 is D sharp
  EXPECT_EQ(entries[10], (MusicEntry{0, 33}));    // P24
  EXPECT_EQ(entries.back(), (MusicEntry{0, 49}));
  EXPECT_EQ(state, With(180, 2, 2, Articulation::kNormal, true));
}

}  // namespace
}  // namespace console
