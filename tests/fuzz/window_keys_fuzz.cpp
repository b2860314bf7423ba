// SPDX-License-Identifier: MIT
// The window host's key mapping fed SDL's two kinds of key events, presses and typed text, in
// any mix: every key the game gets is a PC key text; F1 to F12 without modifiers are the PC's
// F1 to F12, and F1 to F4 with Shift alone the same; typed text gives at most one key per
// character and keeps printable ASCII as it is; a press that meant a key or a window command
// (or was made with Ctrl, or with the left Alt) swallows the text that comes after it; the
// right Alt alone lets it through or turns one character of it into its Alt combination; and
// a press that meant nothing lets it through.

#include <SDL.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/key_text.h"
#include "fuzz_support.h"
#include "hosts/window/key_mapping.h"

namespace {

using console::window::KeyTranslator;
using console::window::WindowCommand;

void ExpectKeyText(const console::KeyText& key) {
  fuzz::Expect(key.size() == 1 || key.size() == 2, "a key text of neither one nor two bytes");
  if (key.size() == 1) fuzz::Expect(key[0] != '\0', "a one-byte key text of code 0");
  if (key.size() == 2) {
    fuzz::Expect(key[0] == '\0' && key[1] != '\0', "a two-byte key text without a scan code");
  }
}

// Code points in UTF-8 text, counting every byte that starts none as one.
std::size_t Characters(const std::string& utf8) {
  std::size_t count = 0;
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  KeyTranslator translator;
  bool last_press_meant_something = false;
  bool right_alt_waits = false;  // for the text that tells Alt from AltGr
  bool pressed_yet = false;
  while (in.remaining_bytes() > 0) {
    if (in.ConsumeBool()) {
      // SDL gives scancodes of its own range only; key codes and modifiers may be anything.
      const auto scancode =
          static_cast<SDL_Scancode>(in.ConsumeIntegralInRange(0, SDL_NUM_SCANCODES - 1));
      const auto key = static_cast<SDL_Keycode>(
          in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 0x7F) : in.ConsumeIntegral<Sint32>());
      const auto mod = in.ConsumeIntegral<Uint16>();
      const KeyTranslator::Press press = translator.Pressed(scancode, key, mod);
      fuzz::Expect(press.command == WindowCommand::kNone || !press.key,
                   "a press that is both a window command and a key");
      fuzz::Expect(press.command == console::window::CommandFor(key, mod),
                   "the translator's command is not the press's");
      if (press.key) {
        ExpectKeyText(*press.key);
        fuzz::Expect(press.key == console::window::KeyFromPress(scancode, key, mod),
                     "the translator's key is not the press's");
      }
      const bool plain = (mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
      if (plain && scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) {
        fuzz::Expect(press.key == console::FunctionKey(scancode - SDL_SCANCODE_F1 + 1),
                     "F1-F12 mapped wrongly");
      }
      const bool shift_only = (mod & (KMOD_CTRL | KMOD_ALT)) == 0;
      if (shift_only && scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F4) {
        fuzz::Expect(press.key == console::FunctionKey(scancode - SDL_SCANCODE_F1 + 1),
                     "F1-F4 with Shift are not F1-F4");
      }
      const bool ctrl = (mod & KMOD_CTRL) != 0, alt = (mod & KMOD_ALT) != 0;
      const bool left_alt = (mod & KMOD_LALT) != 0 && !ctrl && (mod & KMOD_MODE) == 0;
      const bool right_alt_alone =
          (mod & KMOD_RALT) != 0 && (mod & (KMOD_LALT | KMOD_CTRL | KMOD_MODE)) == 0;
      last_press_meant_something =
          press.command != WindowCommand::kNone || press.key || (ctrl && !alt) || left_alt;
      right_alt_waits = !last_press_meant_something && right_alt_alone;
      pressed_yet = true;
    } else {
      const std::string text = in.ConsumeRandomLengthString(16);
      const std::vector<console::KeyText> keys = translator.Typed(text);
      const std::vector<console::KeyText> all = console::window::KeysFromText(text);
      const bool right_alt_waited = std::exchange(right_alt_waits, false);  // one text ends it
      fuzz::Expect(all.size() <= Characters(text), "more keys than characters typed");
      for (const auto& key : all) {
        ExpectKeyText(key);
        fuzz::Expect(key.size() == 1, "typed text as a two-byte key");
      }
      if (pressed_yet && last_press_meant_something) {
        fuzz::Expect(keys.empty(), "the text of a press that meant a key typed it again");
      } else if (right_alt_waited && keys != all) {
        fuzz::Expect(keys.size() == 1 && keys[0].size() == 2,
                     "the right Alt's text is neither typed nor one Alt combination");
        ExpectKeyText(keys[0]);
      } else {
        fuzz::Expect(keys == all, "text after a press that meant nothing was not typed");
      }
      bool ascii = !text.empty();
      for (const char c : text) ascii = ascii && c >= 0x20 && c < 0x7F;
      if (ascii) {
        fuzz::Expect(all.size() == text.size(), "printable ASCII not typed key for key");
        for (std::size_t i = 0; i < all.size(); ++i) {
          fuzz::Expect(all[i] == console::CharKey(static_cast<unsigned char>(text[i])),
                       "printable ASCII not typed as itself");
        }
      }
    }
  }
  return 0;
}
