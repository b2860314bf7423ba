// SPDX-License-Identifier: MIT
#include "hosts/window/key_mapping.h"

#include <array>

#include "console/cp437.h"

namespace console::window {
namespace {

using code::kBackspace;
using code::kEnter;
using code::kEsc;
using code::kTab;

// A cursor key: its scan code alone (Shift too, as on the PC's keypad), with Ctrl, with Alt.
struct CursorKey {
  SDL_Scancode scancode;
  SDL_Scancode keypad;  // the keypad key that means it while Num Lock is off
  int plain, ctrl, alt;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, scan::kUp, scan::kCtrlUp, scan::kAltUp},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, scan::kHome, scan::kCtrlHome, scan::kAltHome},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, scan::kPageUp, scan::kCtrlPageUp, scan::kAltPageUp},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, scan::kPageDown, scan::kCtrlPageDown,
     scan::kAltPageDown},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, scan::kInsert, scan::kCtrlInsert, scan::kAltInsert},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, scan::kDelete, scan::kCtrlDelete,
     scan::kAltDelete},
}};

bool Held(Uint16 mod, int which) { return (mod & which) != 0; }

// Function key n (1-12) with the modifiers held.
KeyText FunctionKeyWith(int n, Uint16 mod) {
  int low = scan::kF1, high = scan::kF11;
  if (Held(mod, KMOD_ALT)) {
    low = scan::kAltF1, high = scan::kAltF11;
  } else if (Held(mod, KMOD_CTRL)) {
    low = scan::kCtrlF1, high = scan::kCtrlF11;
  } else if (Held(mod, KMOD_SHIFT)) {
    low = scan::kShiftF1, high = scan::kShiftF11;
  }
  // F11 and F12 have codes apart from the first ten, hence two bases: Shift+F3 is 84 + 3 - 1 = 86,
  // plain F12 is 133 + 12 - 11 = 134.
  return ScanKey(n <= 10 ? low + n - 1 : high + n - 11);
}

// The next code point of a UTF-8 text, or U+FFFD for a broken sequence; advances `at`.
char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  // The caller must ensure that `at` is inside the text. At least this one byte is consumed on
  // every call, so a loop over broken text still ends.
  const auto lead = static_cast<unsigned char>(text[at++]);
  if (lead < 0x80) return lead;
  // The number of continuation bytes the lead byte announces, or -1 when it is itself a
  // continuation byte (0x80 to 0xBF).
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0 || lead >= 0xF8) return 0xFFFD;
  // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three further
  // bytes.
  char32_t value = lead & (0x3F >> more);
  for (; more > 0; --more) {
    if (at >= text.size()) return 0xFFFD;
    const auto next = static_cast<unsigned char>(text[at]);
    // The offending byte is not consumed, so the next call starts with it: C3 41 gives U+FFFD and
    // then "A".
    if ((next & 0xC0) != 0x80) return 0xFFFD;
    // Each continuation byte adds six bits: for C3 A9 the value 3 becomes 0xC0 | 0x29 = 0xE9.
    value = (value << 6) | (next & 0x3F);
    ++at;
  }
  return value;
}

}  // namespace

WindowCommand CommandFor(SDL_Keycode key, Uint16 mod) {
  const bool ctrl = Held(mod, KMOD_CTRL);
  const bool alt = Held(mod, KMOD_ALT);
  if (alt && !ctrl && (key == SDLK_RETURN || key == SDLK_KP_ENTER))
    return WindowCommand::kFullScreen;
  // Ctrl together with Alt may be AltGr typing a character, so it is never taken as a zoom or end
  // command.
  if (!ctrl || alt) return WindowCommand::kNone;
  switch (key) {
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      return WindowCommand::kZoomIn;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      return WindowCommand::kZoomOut;
    case SDLK_0:
    case SDLK_KP_0:
      return WindowCommand::kZoomReset;
    case SDLK_c:
      return WindowCommand::kEnd;
    default:
      return WindowCommand::kNone;
  }
}

std::optional<KeyText> KeyFromPress(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    // SDL numbers F1 to F12 consecutively, so the distance from F1 gives the key's number.
    return FunctionKeyWith(scancode - SDL_SCANCODE_F1 + 1, mod);
  }
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return CharKey(kEsc);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return CharKey(kEnter);
    case SDL_SCANCODE_BACKSPACE:
      return CharKey(kBackspace);
    case SDL_SCANCODE_TAB:
      return Held(mod, KMOD_SHIFT) ? ScanKey(scan::kShiftTab) : CharKey(kTab);
    default:
      break;
  }
  const bool num_lock = Held(mod, KMOD_NUM);
  for (const CursorKey& k : kCursorKeys) {
    // An entry matches by its own key, or by its keypad key while Num Lock is off. With Num Lock
    // on, keypad 8 matches nothing here and its digit is left to come as text.
    if (scancode != k.scancode && (num_lock || scancode != k.keypad)) continue;
    if (Held(mod, KMOD_ALT)) return ScanKey(k.alt);
    if (Held(mod, KMOD_CTRL)) return ScanKey(k.ctrl);
    return ScanKey(k.plain);
  }
  if (Held(mod, KMOD_CTRL) && !Held(mod, KMOD_ALT)) {
    // SDL's letter key codes are consecutive, so Ctrl+M gives 13. Ctrl+C would give 3, but Pressed
    // asks CommandFor first and never gets here with it.
    if (key >= SDLK_a && key <= SDLK_z) return CharKey(key - SDLK_a + 1);
    if (key == SDLK_2 || key == SDLK_AT) return ScanKey(scan::kCtrlAt);
  }
  return std::nullopt;
}

std::vector<KeyText> KeysFromText(std::string_view utf8) {
  std::vector<KeyText> keys;
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t ch = NextCodePoint(utf8, at);
    if (ch < 32 || ch == 127) continue;  // such keys come as presses
    if (const auto code = UnicodeToCp437(ch)) keys.push_back(CharKey(*code));
  }
  return keys;
}

KeyTranslator::Press KeyTranslator::Pressed(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod) {
  Press press;
  press.command = CommandFor(key, mod);
  // A window command wins over a key, so one press never yields both.
  if (press.command == WindowCommand::kNone) press.key = KeyFromPress(scancode, key, mod);
  // Ctrl without Alt counts as taken even when it meant nothing, so that text sent along with it
  // is not typed. A plain letter leaves this false, and its character comes through Typed.
  last_press_taken_ = press.command != WindowCommand::kNone || press.key.has_value() ||
                      (Held(mod, KMOD_CTRL) && !Held(mod, KMOD_ALT));
  return press;
}

std::vector<KeyText> KeyTranslator::Typed(std::string_view utf8) {
  // The flag is not cleared here: it holds until the next Pressed, so every text event following a
  // taken press is dropped. Events must therefore be passed on in the order SDL delivers them.
  if (last_press_taken_) return {};
  return KeysFromText(utf8);
}

}  // namespace console::window
