// SPDX-License-Identifier: MIT
#include "hosts/web/browser_keys.h"

#include <gtest/gtest.h>

namespace console::web {
namespace {

constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8;

BrowserKey Press(const char* key, int mods = 0) {
  return {key, (mods & kShift) != 0, (mods & kCtrl) != 0, (mods & kAlt) != 0, (mods & kMeta) != 0};
}

struct Case {
  const char* key;
  int mods;
  KeyText expected;  // empty: no key
};

TEST(KeyFromBrowser, KeysWithoutCharactersAndControlCodes) {
  const Case cases[] = {
      {"F1", 0, ScanKey(59)},
      {"F4", 0, ScanKey(62)},
      {"F10", 0, ScanKey(68)},
      {"F11", 0, ScanKey(133)},
      {"F12", 0, ScanKey(134)},
      {"F1", kShift, ScanKey(59)},  // Shift+F1-F4: F1-F4 themselves
      {"F4", kShift, ScanKey(62)},
      {"F5", kShift, ScanKey(88)},
      {"F10", kShift, ScanKey(93)},
      {"F1", kCtrl, ScanKey(94)},
      {"F1", kAlt, ScanKey(104)},
      {"F10", kAlt, ScanKey(113)},
      {"F12", kShift, ScanKey(136)},
      {"F11", kCtrl, ScanKey(137)},
      {"F12", kAlt, ScanKey(140)},
      {"F2", kAlt | kCtrl | kShift, ScanKey(105)},  // Alt wins
      {"F13", 0, {}},
      {"F0", 0, {}},
      {"F01", 0, {}},
      {"Escape", 0, CharKey(27)},
      {"Esc", 0, CharKey(27)},
      {"Enter", 0, CharKey(13)},
      {"Backspace", 0, CharKey(8)},
      {"Tab", 0, CharKey(9)},
      {"Tab", kShift, ScanKey(15)},
      {"Home", 0, ScanKey(71)},
      {"ArrowUp", 0, ScanKey(72)},
      {"Up", 0, ScanKey(72)},
      {"PageUp", 0, ScanKey(73)},
      {"ArrowLeft", 0, ScanKey(75)},
      {"ArrowRight", 0, ScanKey(77)},
      {"End", 0, ScanKey(79)},
      {"ArrowDown", 0, ScanKey(80)},
      {"PageDown", 0, ScanKey(81)},
      {"Insert", 0, ScanKey(82)},
      {"Delete", 0, ScanKey(83)},
      {"ArrowLeft", kShift, ScanKey(75)},  // Shift: the key itself
      {"ArrowLeft", kCtrl, ScanKey(115)},
      {"ArrowRight", kAlt, ScanKey(157)},
      {"Delete", kCtrl, ScanKey(147)},
      {"a", kCtrl, CharKey(1)},
      {"Z", kCtrl | kShift, CharKey(26)},
      {"h", kCtrl, CharKey(8)},
      {"2", kCtrl, ScanKey(3)},
      {"@", kCtrl | kShift, ScanKey(3)},
      {".", kCtrl, {}},  // Ctrl with a key that means nothing
      {"Shift", kShift, {}},
      {"Dead", 0, {}},
      {"Unidentified", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFromBrowser(Press(c.key, c.mods)).value_or(KeyText{}), c.expected)
        << c.key << " mods " << c.mods;
  }
}

TEST(KeyFromBrowser, TypedCharactersInThePcCharacterSet) {
  const Case cases[] = {
      {"7", 0, CharKey('7')},
      {"A", kShift, CharKey('A')},
      {" ", 0, CharKey(' ')},
      {"\xC3\xA4", 0, CharKey(132)},      // a umlaut
      {"\xC3\xA9", 0, CharKey(130)},      // e acute
      {"\xC3\x9F", 0, CharKey(225)},      // sharp s
      {"\xCE\xB2", 0, CharKey(225)},      // Greek beta: the same PC character
      {"\xE2\x82\xAC", 0, {}},            // the euro sign: not in the PC's set
      {"@", kCtrl | kAlt, CharKey('@')},  // AltGr typing
      {"a", kAlt, ScanKey(30)},           // Alt+A: the PC's Alt combination
      {"Y", kAlt | kShift, ScanKey(21)},
      {"1", kAlt, ScanKey(59)},  // Alt+1-4: F1-F4
      {"$", kAlt | kShift, ScanKey(62)},
      {"\xC3\xA9", kAlt, {}},       // Alt with a key the PC lacks
      {"a", kMeta, {}},             // the system's shortcut
      {"\xC3", 0, {}},              // a broken sequence
      {"ab", 0, {}},                // no single character
      {"\xF0\x9F\x98\x80", 0, {}},  // beyond the PC's set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFromBrowser(Press(c.key, c.mods)).value_or(KeyText{}), c.expected)
        << c.key << " mods " << c.mods;
  }
}

TEST(CommandFor, AltEnterIsFullScreen) {
  EXPECT_EQ(CommandFor(Press("Enter", kAlt)), PageCommand::kFullScreen);
  EXPECT_EQ(CommandFor(Press("Enter")), PageCommand::kNone);
  EXPECT_EQ(CommandFor(Press("Enter", kAlt | kCtrl)), PageCommand::kNone);
  EXPECT_EQ(CommandFor(Press("F11")), PageCommand::kNone);  // the browser's own
}

TEST(HeldFromBrowser, TheGamesKeysButNotTheBrowsersShortcuts) {
  struct Held {
    const char* key;
    int mods;
    bool held;
  };
  const Held cases[] = {
      {"F1", 0, true},
      {"F2", 0, true},
      {"F3", 0, true},
      {"F4", 0, true},
      {"Escape", 0, true},
      {"Backspace", 0, true},
      {"Tab", 0, true},
      {"Tab", kShift, true},
      {"F1", kShift, true},
      {"a", 0, true},
      {"7", 0, true},
      {"ArrowDown", 0, true},
      {"Enter", kAlt, true},  // full screen
      {"F5", 0, false},
      {"F11", 0, false},
      {"F12", 0, false},
      {"r", kCtrl, false},
      {"F4", kAlt, false},
      {"ArrowLeft", kAlt, false},
      {"c", kMeta, false},
      {"Shift", kShift, false},
      {"\xE2\x82\xAC", 0, false},
      // Alt+1 to Alt+4 are F1 to F4, not the browser's tabs; other Alt keys stay its own.
      {"1", kAlt, true},
      {"$", kAlt | kShift, true},
      {"F4", kShift, true},
      {"5", kAlt, false},
      {"a", kAlt, false},
      {"1", kAlt | kCtrl, false},
  };
  for (const Held& c : cases) {
    EXPECT_EQ(HeldFromBrowser(Press(c.key, c.mods)), c.held) << c.key << " mods " << c.mods;
  }
}

}  // namespace
}  // namespace console::web
