#include "hosts/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {
namespace {

struct CodeCase {
  int code;
  const char* name;  // extended capability name, for codes beyond the predefined ones
  int scan;          // expected scan code; < 0 for a one-byte key of that character code
};

KeyText Expected(int scan) { return scan < 0 ? CharKey(-scan) : ScanKey(scan); }

TEST(KeyDecoder, KeyCodesBecomeThePcKeyTexts) {
  // clang-format off
  const CodeCase cases[] = {
      // F1-F12, then the xterm numbering of modified function keys.
      {KEY_F(1), "", 59}, {KEY_F(4), "", 62}, {KEY_F(10), "", 68}, {KEY_F(11), "", 133},
      {KEY_F(12), "", 134},
      // Shift
      {KEY_F(13), "", 84}, {KEY_F(22), "", 93}, {KEY_F(23), "", 135}, {KEY_F(24), "", 136},
      // Ctrl, and Ctrl+Shift taken as Ctrl
      {KEY_F(25), "", 94}, {KEY_F(34), "", 103}, {KEY_F(35), "", 137}, {KEY_F(36), "", 138},
      {KEY_F(37), "", 94}, {KEY_F(48), "", 138},
      // Alt, and Alt+Shift taken as Alt
      {KEY_F(49), "", 104}, {KEY_F(58), "", 113}, {KEY_F(59), "", 139}, {KEY_F(60), "", 140},
      {KEY_F(61), "", 104},
      // The cursor keys, also from the keypad and with Shift.
      {KEY_HOME, "", 71}, {KEY_UP, "", 72}, {KEY_PPAGE, "", 73}, {KEY_LEFT, "", 75},
      {KEY_RIGHT, "", 77}, {KEY_END, "", 79}, {KEY_DOWN, "", 80}, {KEY_NPAGE, "", 81},
      {KEY_IC, "", 82}, {KEY_DC, "", 83}, {KEY_A1, "", 71}, {KEY_C3, "", 81},
      {KEY_SLEFT, "", 75}, {KEY_SRIGHT, "", 77}, {KEY_SR, "", 72}, {KEY_SF, "", 80},
      // Keys with a character code of their own.
      {KEY_BTAB, "", 15}, {KEY_BACKSPACE, "", -8}, {KEY_ENTER, "", -13},
      // Extended capabilities by name: Ctrl (5) and Alt (3) with cursor keys.
      {KEY_MAX + 5, "kLFT5", 115}, {KEY_MAX + 6, "kRIT5", 116}, {KEY_MAX + 7, "kHOM5", 119},
      {KEY_MAX + 8, "kEND5", 117}, {KEY_MAX + 9, "kUP3", 152},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(keyname(c.code) ? keyname(c.code) : c.name));
    EXPECT_EQ(DecodeKeyCode(c.code, c.name), Expected(c.scan));
  }
}

TEST(KeyDecoder, KeysTheGameCannotSeeAreDropped) {
  for (const int code : {KEY_RESIZE, KEY_MOUSE, KEY_F(0), KEY_F(64), KEY_MAX + 3}) {
    EXPECT_EQ(DecodeKeyCode(code, "kxIN"), std::nullopt) << code;
  }
  // A name is only looked at for extended codes.
  EXPECT_EQ(DecodeKeyCode(KEY_MIN, "kLFT5"), std::nullopt);
}

TEST(KeyDecoder, CharactersBecomeTheirPcCodes) {
  const struct {
    char32_t ch;
    KeyText key;
  } cases[] = {
      {U'a', CharKey('a')}, {U'Z', CharKey('Z')}, {U'7', CharKey('7')},
      {U' ', CharKey(' ')}, {U'~', CharKey('~')}, {13, CharKey(13)},  // Enter
      {10, CharKey(10)},    {27, CharKey(27)},    {9, CharKey(9)},    // Ctrl+J, Esc, Tab
      {8, CharKey(8)},      {127, CharKey(8)},                        // both Backspaces
      {1, CharKey(1)},      {19, CharKey(19)},    {17, CharKey(17)},  // Ctrl+A, S, Q
      {26, CharKey(26)},    {28, CharKey(28)},    {0, ScanKey(3)},    // Ctrl+Z, \, @
      {U'é', CharKey(130)}, {U'ß', CharKey(225)}, {U'β', CharKey(225)},
      {U'£', CharKey(156)}, {U'½', CharKey(171)}, {U'■', CharKey(254)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DecodeCharacter(c.ch), c.key) << static_cast<unsigned>(c.ch);
  }
}

TEST(KeyDecoder, CharactersThePcLacksAreDropped) {
  for (const char32_t ch : {U'€', U'ł', U'ж', U'😀', U'\u00AD'}) {
    EXPECT_EQ(DecodeCharacter(ch), std::nullopt) << static_cast<unsigned>(ch);
  }
}

}  // namespace
}  // namespace console
