// SPDX-License-Identifier: MIT
#include "hosts/web/browser_keys.h"

#include <gtest/gtest.h>

namespace hosts::web {
namespace {

// One bit each, so a case can combine modifiers with |, as in kCtrl | kShift, which is 3.
constexpr int kShift = 1, kCtrl = 2, kAlt = 4, kMeta = 8;

// Builds the key event as the page would report it; the flags are filled in the order shift, ctrl,
// alt, meta.
BrowserKey Press(const char* key, int mods = 0) {
  return {key, (mods & kShift) != 0, (mods & kCtrl) != 0, (mods & kAlt) != 0, (mods & kMeta) != 0};
}

struct Case {
  const char* key;
  int mods;
  console::KeyText expected;  // empty: no key
};

TEST(KeyFromBrowser, KeysWithoutCharactersAndControlCodes) {
  const Case cases[] = {
      {"F1", 0, console::ScanKey(59)},
      {"F4", 0, console::ScanKey(62)},
      {"F10", 0, console::ScanKey(68)},
      {"F11", 0, console::ScanKey(133)},
      {"F12", 0, console::ScanKey(134)},
      {"F1", kShift, console::ScanKey(59)},  // Shift+F1-F4: F1-F4 themselves
      {"F4", kShift, console::ScanKey(62)},
      {"F5", kShift, console::ScanKey(88)},
      {"F10", kShift, console::ScanKey(93)},
      {"F1", kCtrl, console::ScanKey(94)},
      {"F1", kAlt, console::ScanKey(104)},
      {"F10", kAlt, console::ScanKey(113)},
      {"F12", kShift, console::ScanKey(136)},
      {"F11", kCtrl, console::ScanKey(137)},
      {"F12", kAlt, console::ScanKey(140)},
      {"F2", kAlt | kCtrl | kShift, console::ScanKey(105)},  // Alt wins
      {"F13", 0, {}},
      {"F0", 0, {}},
      {"F01", 0, {}},
      {"Escape", 0, console::CharKey(27)},
      {"Esc", 0, console::CharKey(27)},
      {"Enter", 0, console::CharKey(13)},
      {"Backspace", 0, console::CharKey(8)},
      {"Tab", 0, console::CharKey(9)},
      {"Tab", kShift, console::ScanKey(15)},
      {"Home", 0, console::ScanKey(71)},
      {"ArrowUp", 0, console::ScanKey(72)},
      {"Up", 0, console::ScanKey(72)},
      {"PageUp", 0, console::ScanKey(73)},
      {"ArrowLeft", 0, console::ScanKey(75)},
      {"ArrowRight", 0, console::ScanKey(77)},
      {"End", 0, console::ScanKey(79)},
      {"ArrowDown", 0, console::ScanKey(80)},
      {"PageDown", 0, console::ScanKey(81)},
      {"Insert", 0, console::ScanKey(82)},
      {"Delete", 0, console::ScanKey(83)},
      {"ArrowLeft", kShift, console::ScanKey(75)},  // Shift: the key itself
      {"ArrowLeft", kCtrl, console::ScanKey(115)},
      {"ArrowRight", kAlt, console::ScanKey(157)},
      {"Delete", kCtrl, console::ScanKey(147)},
      {"a", kCtrl, console::CharKey(1)},
      {"Z", kCtrl | kShift, console::CharKey(26)},
      {"h", kCtrl, console::CharKey(8)},
      {"2", kCtrl, console::ScanKey(3)},
      {"@", kCtrl | kShift, console::ScanKey(3)},
      {".", kCtrl, {}},  // Ctrl with a key that means nothing
      {"Shift", kShift, {}},
      {"Dead", 0, {}},
      {"Unidentified", 0, {}},
      {"", 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFromBrowser(Press(c.key, c.mods)).value_or(console::KeyText{}), c.expected)
        << c.key << " mods " << c.mods;
  }
}

TEST(KeyFromBrowser, TypedCharactersInThePcCharacterSet) {
  const Case cases[] = {
      {"7", 0, console::CharKey('7')},
      {"A", kShift, console::CharKey('A')},
      {" ", 0, console::CharKey(' ')},
      {"\xC3\xA4", 0, console::CharKey(132)},      // a umlaut
      {"\xC3\xA9", 0, console::CharKey(130)},      // e acute
      {"\xC3\x9F", 0, console::CharKey(225)},      // sharp s
      {"\xCE\xB2", 0, console::CharKey(225)},      // Greek beta: the same PC character
      {"\xE2\x82\xAC", 0, {}},                     // the euro sign: not in the PC's set
      {"@", kCtrl | kAlt, console::CharKey('@')},  // AltGr typing
      {"a", kAlt, console::ScanKey(30)},           // Alt+A: the PC's Alt combination
      {"Y", kAlt | kShift, console::ScanKey(21)},
      {"1", kAlt, console::ScanKey(59)},  // Alt+1-4: F1-F4
      {"$", kAlt | kShift, console::ScanKey(62)},
      {"\xC3\xA9", kAlt, {}},       // Alt with a key the PC lacks
      {"a", kMeta, {}},             // the system's shortcut
      {"\xC3", 0, {}},              // a broken sequence
      {"ab", 0, {}},                // no single character
      {"\xF0\x9F\x98\x80", 0, {}},  // beyond the PC's set
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyFromBrowser(Press(c.key, c.mods)).value_or(console::KeyText{}), c.expected)
        << c.key << " mods " << c.mods;
  }
}

// Alt must be held without Ctrl: adding Ctrl, or dropping Alt, yields no command.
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
      {"Enter", 0, true},
      {"ArrowLeft", kShift, true},
      // Tab does nothing in the game: it moves the focus out of it.
      {"Tab", 0, false},
      {"Tab", kShift, false},
      {"F1", kShift, true},
      {"a", 0, true},
      {"7", 0, true},
      {"ArrowDown", 0, true},
      {"Enter", kAlt, true},  // full screen
      {"F5", 0, false},
      {"F11", 0, false},
      {"F12", 0, false},
      {"r", kCtrl, false},
      {"l", kCtrl, false},  // the browser's address bar, not the game's form feed
      {"f", kCtrl, false},
      {"h", kCtrl, false},
      {"F1", kCtrl, false},
      {"ArrowLeft", kCtrl, false},
      {"F6", 0, false},
      {"F10", 0, false},
      {"F5", kShift, false},
      {"@", kCtrl | kAlt, true},  // AltGr typing
      {"\xC3\xA9", kCtrl | kAlt, true},
      {"F1", kCtrl | kAlt, false},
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
      {"1", kAlt | kCtrl, true},  // AltGr typing, not Alt+1
  };
  for (const Held& c : cases) {
    EXPECT_EQ(HeldFromBrowser(Press(c.key, c.mods)), c.held) << c.key << " mods " << c.mods;
  }
}

}  // namespace
}  // namespace hosts::web
