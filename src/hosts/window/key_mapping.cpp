// SPDX-License-Identifier: MIT
#include "hosts/window/key_mapping.h"

#include <array>
#include <utility>

#include "console/pc_keyboard.h"
#include "console/utf8.h"

namespace console::window {
namespace {

// A cursor key: the PC's key, and the keypad key that means it while Num Lock is off.
struct CursorKey {
  SDL_Scancode scancode;
  SDL_Scancode keypad;
  NamedKey key;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, NamedKey::kUp},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, NamedKey::kDown},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, NamedKey::kLeft},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, NamedKey::kRight},
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, NamedKey::kHome},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, NamedKey::kEnd},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, NamedKey::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, NamedKey::kPageDown},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, NamedKey::kInsert},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, NamedKey::kDelete},
}};

bool Held(Uint16 mod, int which) { return (mod & which) != 0; }

Modifiers ModifiersOf(Uint16 mod) {
  return Modifiers{Held(mod, KMOD_SHIFT), Held(mod, KMOD_ALT), Held(mod, KMOD_CTRL)};
}

// Ctrl without Alt: the PC's Ctrl combinations.
bool CtrlOnly(Uint16 mod) { return Held(mod, KMOD_CTRL) && !Held(mod, KMOD_ALT); }

// The left Alt without Ctrl or AltGr: always the PC's Alt.
bool LeftAlt(Uint16 mod) {
  return Held(mod, KMOD_LALT) && !Held(mod, KMOD_CTRL) && !Held(mod, KMOD_MODE);
}

// The right Alt alone: the PC's Alt, or AltGr typing on the layouts that have it there; the
// text that follows the press tells which.
bool RightAltAlone(Uint16 mod) {
  return Held(mod, KMOD_RALT) && !Held(mod, KMOD_LALT) && !Held(mod, KMOD_CTRL) &&
         !Held(mod, KMOD_MODE);
}

// The character of a key the layout gives an ASCII character (its unshifted one, as SDL's key
// code holds it), or none.
std::optional<char32_t> AsciiOf(SDL_Keycode key) {
  if (key < ' ' || key >= 127) return std::nullopt;
  return static_cast<char32_t>(key);
}

// The PC's Alt combination of a key with a character.
std::optional<KeyText> AltKeyOf(SDL_Keycode key, Uint16 mod) {
  const auto ch = AsciiOf(key);
  if (!ch) return std::nullopt;
  Modifiers mods = ModifiersOf(mod);
  mods.alt = true;
  return PcCharacterKey(*ch, mods);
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
  const Modifiers mods = ModifiersOf(mod);
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
    return PcFunctionKey(scancode - SDL_SCANCODE_F1 + 1, mods);
  }
  switch (scancode) {
    case SDL_SCANCODE_ESCAPE:
      return PcCharacterKey(code::kEsc, mods);
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return PcCharacterKey(code::kEnter, mods);
    case SDL_SCANCODE_BACKSPACE:
      return PcCharacterKey(code::kBackspace, mods);
    case SDL_SCANCODE_TAB:
      return PcCharacterKey(code::kTab, mods);
    default:
      break;
  }
  const bool num_lock = Held(mod, KMOD_NUM);
  for (const CursorKey& k : kCursorKeys) {
    if (scancode == k.scancode || (!num_lock && scancode == k.keypad)) {
      return PcNamedKey(k.key, mods);
    }
  }
  if (CtrlOnly(mod)) {
    const auto ch = AsciiOf(key);
    return ch ? PcCharacterKey(*ch, mods) : std::nullopt;
  }
  if (LeftAlt(mod)) return AltKeyOf(key, mod);
  return std::nullopt;
}

std::vector<KeyText> KeysFromText(std::string_view utf8) {
  std::vector<KeyText> keys;
  ForEachUtf8Character(utf8, [&](char32_t ch) {
    if (auto key = PcTypedCharacter(ch)) keys.push_back(std::move(*key));
  });
  return keys;
}

KeyTranslator::Press KeyTranslator::Pressed(SDL_Scancode scancode, SDL_Keycode key, Uint16 mod) {
  Press press;
  press.command = CommandFor(key, mod);
  if (press.command == WindowCommand::kNone) press.key = KeyFromPress(scancode, key, mod);
  const bool meant_something = press.command != WindowCommand::kNone || press.key.has_value();
  right_alt_key_.reset();
  if (!meant_something && RightAltAlone(mod)) right_alt_key_ = AltKeyOf(key, mod);
  last_press_taken_ = meant_something || CtrlOnly(mod) || LeftAlt(mod);
  return press;
}

std::vector<KeyText> KeyTranslator::Typed(std::string_view utf8) {
  if (last_press_taken_) return {};
  if (const auto alt_key = std::exchange(right_alt_key_, std::nullopt)) {
    // The key's own character: the right Alt was Alt. Any other was AltGr typing.
    std::vector<char32_t> typed;
    ForEachUtf8Character(utf8, [&](char32_t ch) { typed.push_back(ch); });
    if (typed.size() == 1 && PcCharacterKey(typed[0], Modifiers{false, true, false}) == alt_key) {
      return {*alt_key};
    }
  }
  return KeysFromText(utf8);
}

}  // namespace console::window
