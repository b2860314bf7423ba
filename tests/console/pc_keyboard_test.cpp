// SPDX-License-Identifier: MIT
#include "console/pc_keyboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace console {
namespace {

constexpr int kNone = -1000;  // the PC gives no key

// A key text in the tables: < 0 a one-byte key of that code, > 0 a scan code.
KeyText Expected(int key) { return key < 0 ? CharKey(-key) : ScanKey(key); }

void ExpectKey(const std::optional<KeyText>& key, int expected) {
  if (expected == kNone) {
    EXPECT_FALSE(key) << testing::PrintToString(key.value_or(""));
  } else {
    EXPECT_EQ(key, Expected(expected));
  }
}

constexpr Modifiers kPlain{}, kShift{true, false, false}, kAlt{false, true, false},
    kCtrl{false, false, true}, kCtrlShift{true, false, true}, kAltShift{true, true, false},
    kAll{true, true, true};

std::string Describe(Modifiers mods) {
  return std::string(mods.shift ? "Shift+" : "") + (mods.ctrl ? "Ctrl+" : "") +
         (mods.alt ? "Alt+" : "");
}

TEST(PcKeyboard, FunctionKeys) {
  const struct {
    int n;
    Modifiers mods;
    int key;
  } cases[] = {
      {1, kPlain, 59},
      {4, kPlain, 62},
      {10, kPlain, 68},
      {11, kPlain, 133},
      {12, kPlain, 134},
      {5, kShift, 88},
      {10, kShift, 93},
      {11, kShift, 135},
      {12, kShift, 136},
      {1, kCtrl, 94},
      {10, kCtrl, 103},
      {11, kCtrl, 137},
      {1, kAlt, 104},
      {10, kAlt, 113},
      {12, kAlt, 140},
      {2, kAll, 105},
      {3, kCtrlShift, 96},
      {3, kAltShift, 106},
      // Shift with F1 to F4 is the key itself: the second way to press the game's keys.
      {1, kShift, 59},
      {2, kShift, 60},
      {3, kShift, 61},
      {4, kShift, 62},
      {0, kPlain, kNone},
      {13, kPlain, kNone},
      {13, kShift, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.mods) + "F" + std::to_string(c.n));
    ExpectKey(PcFunctionKey(c.n, c.mods), c.key);
  }
}

TEST(PcKeyboard, CursorAndEditingKeys) {
  const struct {
    NamedKey named;
    Modifiers mods;
    int key;
  } cases[] = {
      {NamedKey::kHome, kPlain, 71},     {NamedKey::kUp, kPlain, 72},
      {NamedKey::kPageUp, kPlain, 73},   {NamedKey::kLeft, kPlain, 75},
      {NamedKey::kRight, kPlain, 77},    {NamedKey::kEnd, kPlain, 79},
      {NamedKey::kDown, kPlain, 80},     {NamedKey::kPageDown, kPlain, 81},
      {NamedKey::kInsert, kPlain, 82},   {NamedKey::kDelete, kPlain, 83},
      {NamedKey::kLeft, kShift, 75},     {NamedKey::kLeft, kCtrl, 115},
      {NamedKey::kRight, kCtrl, 116},    {NamedKey::kEnd, kCtrl, 117},
      {NamedKey::kPageDown, kCtrl, 118}, {NamedKey::kHome, kCtrl, 119},
      {NamedKey::kPageUp, kCtrl, 132},   {NamedKey::kUp, kCtrl, 141},
      {NamedKey::kDown, kCtrl, 145},     {NamedKey::kInsert, kCtrl, 146},
      {NamedKey::kDelete, kCtrl, 147},   {NamedKey::kHome, kAlt, 151},
      {NamedKey::kUp, kAlt, 152},        {NamedKey::kPageUp, kAlt, 153},
      {NamedKey::kLeft, kAlt, 155},      {NamedKey::kRight, kAlt, 157},
      {NamedKey::kEnd, kAlt, 159},       {NamedKey::kDown, kAlt, 160},
      {NamedKey::kPageDown, kAlt, 161},  {NamedKey::kInsert, kAlt, 162},
      {NamedKey::kDelete, kAlt, 163},    {NamedKey::kRight, kAll, 157},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.mods) + std::to_string(static_cast<int>(c.named)));
    EXPECT_EQ(PcNamedKey(c.named, c.mods), Expected(c.key));
  }
}

TEST(PcKeyboard, KeysWithCharacters) {
  const struct {
    char32_t ch;
    Modifiers mods;
    int key;
  } cases[] = {
      // The keys with a character code of their own.
      {U'\r', kPlain, -13},
      {U'\x1b', kPlain, -27},
      {U'\b', kPlain, -8},
      {U'\x7f', kPlain, -8},
      {U'\t', kPlain, -9},
      {U'\t', kShift, 15},
      {U'\0', kPlain, 3},
      // Ctrl: the control codes, and the enhanced keyboard's codes.
      {U'a', kCtrl, -1},
      {U'Z', kCtrlShift, -26},
      {U'h', kCtrl, -8},
      {U'[', kCtrl, -27},
      {U'\\', kCtrl, -28},
      {U']', kCtrl, -29},
      {U'^', kCtrl, -30},
      {U'6', kCtrl, -30},
      {U'_', kCtrl, -31},
      {U'-', kCtrl, -31},
      {U'@', kCtrl, 3},
      {U'2', kCtrl, 3},
      {U'\r', kCtrl, -10},
      {U'\b', kCtrl, -127},
      {U'\t', kCtrl, 148},
      {U'.', kCtrl, kNone},
      {U'\u00e9', kCtrl, kNone},
      // Alt: the scan codes of the US layout, whichever case or shift.
      {U'q', kAlt, 16},
      {U'p', kAlt, 25},
      {U'a', kAlt, 30},
      {U'Y', kAlt, 21},
      {U'y', kAll, 21},
      {U'z', kAlt, 44},
      {U'm', kAlt, 50},
      {U'[', kAlt, 26},
      {U'`', kAlt, 41},
      {U'/', kAlt, 53},
      {U'5', kAlt, 124},
      {U'%', kAltShift, 124},
      {U'0', kAlt, 129},
      {U'-', kAlt, 130},
      {U'=', kAlt, 131},
      {U'\r', kAlt, 28},
      {U'\b', kAlt, 14},
      {U'\x7f', kAlt, 14},
      {U'\t', kAlt, 165},
      {U'\x1b', kAlt, 1},
      {U' ', kAlt, 57},
      // Alt with 1 to 4, shifted or not, is F1 to F4: the second way to press them.
      {U'1', kAlt, 59},
      {U'2', kAlt, 60},
      {U'3', kAlt, 61},
      {U'4', kAlt, 62},
      {U'!', kAlt, 59},
      {U'@', kAltShift, 60},
      {U'$', kAlt, 62},
      // Alt with what the PC keyboard has no Alt code for.
      {U'\u00e9', kAlt, kNone},
      {U'\x01', kAlt, kNone},
      // Plain characters: the PC character set's codes.
      {U'a', kPlain, -'a'},
      {U'A', kShift, -'A'},
      {U'7', kPlain, -'7'},
      {U' ', kPlain, -' '},
      {U'\u00e9', kPlain, -130},
      {U'\u00df', kPlain, -225},
      {U'\u03b2', kPlain, -225},
      {U'\u2588', kPlain, -219},
      {U'\u00a0', kPlain, -255},
      // Text whose PC code is a control code is never that key: a note, an arrow, the house.
      {U'\u266a', kPlain, kNone},
      {U'\u2190', kPlain, kNone},
      {U'\u2302', kPlain, kNone},
      // Characters the PC lacks.
      {U'\u20ac', kPlain, kNone},
      {U'\U0001F600', kPlain, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Describe(c.mods) + "U+" + std::to_string(static_cast<unsigned>(c.ch)));
    ExpectKey(PcCharacterKey(c.ch, c.mods), c.key);
  }
}

TEST(PcKeyboard, TypedTextIsNeverAControlKey) {
  const struct {
    char32_t ch;
    int key;
  } cases[] = {
      {U'a', -'a'},       {U'~', -'~'},       {U'\u00e4', -132}, {U'\u2500', -196},
      {U'\r', kNone},     {U'\x1b', kNone},   {U'\x7f', kNone},  {U'\u266a', kNone},
      {U'\u263a', kNone}, {U'\u20ac', kNone}, {U'\0', kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("U+" + std::to_string(static_cast<unsigned>(c.ch)));
    ExpectKey(PcTypedCharacter(c.ch), c.key);
  }
}

}  // namespace
}  // namespace console
