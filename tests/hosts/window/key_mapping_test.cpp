// SPDX-License-Identifier: MIT
#include "hosts/window/key_mapping.h"

#include <gtest/gtest.h>

namespace console::window {
namespace {

struct PressCase {
  SDL_Scancode scancode;
  SDL_Keycode key;
  Uint16 mod;
  KeyText expected;  // empty: no key (the character comes as text, or nothing)
};

TEST(KeyFromPress, KeysWithoutCharactersAndControlCodes) {
  const PressCase cases[] = {
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ScanKey(59)},
      {SDL_SCANCODE_F4, SDLK_F4, KMOD_NONE, ScanKey(62)},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_NONE, ScanKey(68)},
      {SDL_SCANCODE_F11, SDLK_F11, KMOD_NONE, ScanKey(133)},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, ScanKey(134)},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, ScanKey(59)},  // Shift+F1-F4: F1-F4 themselves
      {SDL_SCANCODE_F4, SDLK_F4, KMOD_RSHIFT, ScanKey(62)},
      {SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT, ScanKey(88)},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_RSHIFT, ScanKey(93)},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_LCTRL, ScanKey(94)},
      {SDL_SCANCODE_F1, SDLK_F1, KMOD_LALT, ScanKey(104)},
      {SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, ScanKey(113)},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_LSHIFT, ScanKey(136)},
      {SDL_SCANCODE_F11, SDLK_F11, KMOD_RCTRL, ScanKey(137)},
      {SDL_SCANCODE_F12, SDLK_F12, KMOD_LALT, ScanKey(140)},
      {SDL_SCANCODE_F2, SDLK_F2, KMOD_LALT | KMOD_LCTRL | KMOD_LSHIFT, ScanKey(105)},  // Alt wins
      {SDL_SCANCODE_F2, SDLK_F2, KMOD_NUM, ScanKey(60)},  // Num Lock changes nothing
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, CharKey(27)},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, CharKey(13)},
      {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, CharKey(13)},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, CharKey(8)},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, CharKey(9)},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, ScanKey(15)},
      {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ScanKey(71)},
      {SDL_SCANCODE_UP, SDLK_UP, KMOD_NONE, ScanKey(72)},
      {SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, KMOD_NONE, ScanKey(73)},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ScanKey(75)},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ScanKey(77)},
      {SDL_SCANCODE_END, SDLK_END, KMOD_NONE, ScanKey(79)},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, KMOD_NONE, ScanKey(80)},
      {SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_NONE, ScanKey(81)},
      {SDL_SCANCODE_INSERT, SDLK_INSERT, KMOD_NONE, ScanKey(82)},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ScanKey(83)},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LSHIFT, ScanKey(75)},  // Shift: the key itself
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, ScanKey(115)},
      {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LALT, ScanKey(157)},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_RCTRL, ScanKey(147)},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NONE, ScanKey(75)},  // keypad without Num Lock
      {SDL_SCANCODE_KP_7, SDLK_KP_7, KMOD_NONE, ScanKey(71)},
      {SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD, KMOD_NONE, ScanKey(83)},
      {SDL_SCANCODE_KP_4, SDLK_KP_4, KMOD_NUM, {}},  // with Num Lock: the digit comes as text
      {SDL_SCANCODE_KP_5, SDLK_KP_5, KMOD_NONE, {}},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, CharKey(1)},
      {SDL_SCANCODE_Q, SDLK_a, KMOD_RCTRL, CharKey(1)},  // the layout's letter (AZERTY's A)
      {SDL_SCANCODE_Z, SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, CharKey(26)},
      {SDL_SCANCODE_H, SDLK_h, KMOD_LCTRL, CharKey(8)},
      {SDL_SCANCODE_2, SDLK_2, KMOD_LCTRL, ScanKey(3)},
      {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL | KMOD_RALT, {}},  // AltGr typing: text
      {SDL_SCANCODE_A, SDLK_a, KMOD_MODE, {}},
      {SDL_SCANCODE_A, SDLK_a, KMOD_RALT, {}},  // the right Alt alone: its text tells
      // The left Alt: the PC's Alt combinations by the layout's character; Alt+1-4 are F1-F4.
      {SDL_SCANCODE_A, SDLK_a, KMOD_LALT, ScanKey(30)},
      {SDL_SCANCODE_Y, SDLK_y, KMOD_LALT | KMOD_LSHIFT, ScanKey(21)},
      {SDL_SCANCODE_Z, SDLK_y, KMOD_LALT, ScanKey(21)},  // QWERTZ's Y
      {SDL_SCANCODE_1, SDLK_1, KMOD_LALT, ScanKey(59)},
      {SDL_SCANCODE_4, SDLK_4, KMOD_LALT | KMOD_RALT, ScanKey(62)},
      {SDL_SCANCODE_5, SDLK_5, KMOD_LALT, ScanKey(124)},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, KMOD_LALT, ScanKey(57)},
      {SDL_SCANCODE_2, SDLK_2, KMOD_LALT | KMOD_LCTRL, {}},  // Ctrl+Alt: AltGr typing
      {SDL_SCANCODE_SEMICOLON, 0xE9, KMOD_LALT, {}},         // Alt with a key the PC lacks
      // The keys with a character code of their own, with modifiers.
      {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, CharKey(10)},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LALT, ScanKey(14)},
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_RCTRL, CharKey(127)},
      {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_LALT, ScanKey(1)},
      {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LCTRL, ScanKey(148)},
      {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET, KMOD_LCTRL, CharKey(27)},
      {SDL_SCANCODE_A, SDLK_a, KMOD_NONE, {}},  // a plain letter: text
      {SDL_SCANCODE_7, SDLK_7, KMOD_LSHIFT, {}},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT, {}},
  };
  for (const PressCase& c : cases) {
    const auto key = KeyFromPress(c.scancode, c.key, c.mod);
    EXPECT_EQ(key.value_or(KeyText{}), c.expected)
        << SDL_GetScancodeName(c.scancode) << " mod " << c.mod;
  }
}

TEST(CommandFor, WindowKeys) {
  struct Case {
    SDL_Keycode key;
    Uint16 mod;
    WindowCommand expected;
  };
  const Case cases[] = {
      {SDLK_PLUS, KMOD_LCTRL, WindowCommand::kZoomIn},
      {SDLK_EQUALS, KMOD_LCTRL | KMOD_LSHIFT, WindowCommand::kZoomIn},
      {SDLK_KP_PLUS, KMOD_RCTRL, WindowCommand::kZoomIn},
      {SDLK_MINUS, KMOD_LCTRL, WindowCommand::kZoomOut},
      {SDLK_KP_MINUS, KMOD_LCTRL, WindowCommand::kZoomOut},
      {SDLK_0, KMOD_LCTRL, WindowCommand::kZoomReset},
      {SDLK_RETURN, KMOD_LALT, WindowCommand::kFullScreen},
      {SDLK_KP_ENTER, KMOD_RALT, WindowCommand::kFullScreen},
      {SDLK_c, KMOD_LCTRL, WindowCommand::kEnd},
      {SDLK_PLUS, KMOD_NONE, WindowCommand::kNone},  // a plain plus is typed
      {SDLK_RETURN, KMOD_NONE, WindowCommand::kNone},
      {SDLK_c, KMOD_NONE, WindowCommand::kNone},
      {SDLK_PLUS, KMOD_LCTRL | KMOD_RALT, WindowCommand::kNone},  // AltGr typing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandFor(c.key, c.mod), c.expected) << "key " << c.key << " mod " << c.mod;
  }
}

TEST(KeysFromText, CharactersOfThePcCharacterSet) {
  struct Case {
    const char* utf8;
    std::vector<KeyText> expected;
  };
  const Case cases[] = {
      {"7", {CharKey('7')}},
      {"Ab1", {CharKey('A'), CharKey('b'), CharKey('1')}},
      {"\xC3\xA4", {CharKey(132)}},  // a umlaut
      {"\xC3\xA9", {CharKey(130)}},  // e acute
      {"\xC3\x9F", {CharKey(225)}},  // sharp s
      {"\xE2\x82\xAC", {}},          // the euro sign: not in the PC's set
      {"x\xE2\x82\xACy", {CharKey('x'), CharKey('y')}},
      {"\x1B", {}},  // control characters come as presses
      {"\xC3", {}},  // a broken sequence
  };
  for (const Case& c : cases) EXPECT_EQ(KeysFromText(c.utf8), c.expected) << c.utf8;
}

TEST(KeyTranslator, TextAfterAPressThatMeantSomethingIsDropped) {
  KeyTranslator keys;
  // Ctrl+plus zooms; the "+" that some systems send with it is not typed.
  EXPECT_EQ(keys.Pressed(SDL_SCANCODE_EQUALS, SDLK_PLUS, KMOD_LCTRL).command,
            WindowCommand::kZoomIn);
  EXPECT_TRUE(keys.Typed("+").empty());
  // Enter is a key of its own, followed by no text; the next letter types as usual.
  EXPECT_EQ(keys.Pressed(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE).key, CharKey(13));
  EXPECT_EQ(keys.Pressed(SDL_SCANCODE_A, SDLK_a, KMOD_NONE).key, std::nullopt);
  EXPECT_EQ(keys.Typed("a"), std::vector<KeyText>{CharKey('a')});
  // Ctrl with a key that means nothing types nothing either.
  EXPECT_EQ(keys.Pressed(SDL_SCANCODE_PERIOD, SDLK_PERIOD, KMOD_LCTRL).key, std::nullopt);
  EXPECT_TRUE(keys.Typed(".").empty());
  // AltGr typing goes through.
  keys.Pressed(SDL_SCANCODE_Q, SDLK_q, KMOD_RALT);
  EXPECT_EQ(keys.Typed("@"), std::vector<KeyText>{CharKey('@')});
  // The left Alt with a letter is the PC's Alt combination; its letter is not typed.
  EXPECT_EQ(keys.Pressed(SDL_SCANCODE_Y, SDLK_y, KMOD_LALT).key, ScanKey(21));
  EXPECT_TRUE(keys.Typed("y").empty());
}

TEST(KeyTranslator, TheRightAltsTextTellsAltFromAltGr) {
  struct Case {
    SDL_Scancode scancode;
    SDL_Keycode key;
    Uint16 mod;
    const char* text;
    std::vector<KeyText> expected;
  };
  const Case cases[] = {
      // The key's own character: the right Alt was Alt.
      {SDL_SCANCODE_Y, SDLK_y, KMOD_RALT, "y", {ScanKey(21)}},
      {SDL_SCANCODE_Y, SDLK_y, KMOD_RALT | KMOD_LSHIFT, "Y", {ScanKey(21)}},
      {SDL_SCANCODE_1, SDLK_1, KMOD_RALT, "1", {ScanKey(59)}},
      {SDL_SCANCODE_3, SDLK_3, KMOD_RALT | KMOD_RSHIFT, "#", {ScanKey(61)}},
      // Another character: AltGr typing, as the layout gives it.
      {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@", {CharKey('@')}},
      {SDL_SCANCODE_2, SDLK_2, KMOD_RALT, "\xc2\xb2", {CharKey(253)}},  // superscript two
      {SDL_SCANCODE_7, SDLK_7, KMOD_RALT, "{", {CharKey('{')}},
      {SDL_SCANCODE_E, SDLK_e, KMOD_RALT, "\xe2\x82\xac", {}},  // the euro sign: not the PC's
  };
  for (const Case& c : cases) {
    KeyTranslator keys;
    const auto press = keys.Pressed(c.scancode, c.key, c.mod);
    EXPECT_EQ(press.key, std::nullopt) << c.text;
    EXPECT_EQ(keys.Typed(c.text), c.expected) << c.text;
  }
  // The wait ends with the next press: a text after it is typed as text.
  KeyTranslator keys;
  keys.Pressed(SDL_SCANCODE_Y, SDLK_y, KMOD_RALT);
  keys.Pressed(SDL_SCANCODE_Y, SDLK_y, KMOD_NONE);
  EXPECT_EQ(keys.Typed("y"), std::vector<KeyText>{CharKey('y')});
}

}  // namespace
}  // namespace console::window
