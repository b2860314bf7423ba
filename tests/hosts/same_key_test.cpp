// SPDX-License-Identifier: MIT
// The same key pressed on every host, as each host reads it: the terminal's bytes, the
// window's SDL key events, the browser's key names. Each gives the same PC key text.
#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "console/key_text.h"
#include "hosts/terminal/input_decoder.h"
#include "hosts/web/browser_keys.h"
#include "hosts/window/key_mapping.h"

namespace console {
namespace {

// The key as the window gets it: a press, and the text SDL sends after it (if any).
struct SdlKey {
  SDL_Scancode scancode;
  SDL_Keycode key;
  Uint16 mod;
  const char* text;
};

constexpr int kShift = 1, kCtrl = 2, kAlt = 4;

// The key as the browser reports it: its key value and the modifiers held.
struct PageKey {
  const char* key;
  int mods;
};

struct SameKey {
  const char* name;
  const char* terminal;  // the bytes a terminal sends
  SdlKey window;
  PageKey page;
  KeyText expected;
};

std::vector<KeyText> FromTerminal(const std::string& bytes) {
  InputDecoder decoder;
  decoder.Feed(bytes, Nanos(0));
  std::vector<InputEvent> events;
  decoder.Take(InputDecoder::kStringWait, events);  // every wait has passed
  std::vector<KeyText> keys;
  for (const auto& event : events) {
    if (const auto* key = std::get_if<KeyText>(&event)) keys.push_back(*key);
  }
  return keys;
}

std::vector<KeyText> FromWindow(const SdlKey& press) {
  window::KeyTranslator translator;
  std::vector<KeyText> keys;
  const auto pressed = translator.Pressed(press.scancode, press.key, press.mod);
  EXPECT_EQ(pressed.command, window::WindowCommand::kNone);
  if (pressed.key) keys.push_back(*pressed.key);
  if (press.text[0] != '\0') {
    for (const auto& key : translator.Typed(press.text)) keys.push_back(key);
  }
  return keys;
}

std::vector<KeyText> FromPage(const PageKey& press) {
  const web::BrowserKey key{press.key, (press.mods & kShift) != 0, (press.mods & kCtrl) != 0,
                            (press.mods & kAlt) != 0, false};
  std::vector<KeyText> keys;
  if (const auto text = web::KeyFromBrowser(key)) keys.push_back(*text);
  return keys;
}

TEST(SameKeyOnEveryHost, GivesTheSamePcKeyText) {
  // clang-format off
  const SameKey cases[] = {
      {"F1", "\x1bOP", {SDL_SCANCODE_F1, SDLK_F1, KMOD_NONE, ""}, {"F1", 0}, FunctionKey(1)},
      {"F4", "\x1b[14~", {SDL_SCANCODE_F4, SDLK_F4, KMOD_NONE, ""}, {"F4", 0}, FunctionKey(4)},
      // The second ways to press F1 to F4.
      {"Shift+F1", "\x1b[1;2P", {SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, ""}, {"F1", kShift},
       FunctionKey(1)},
      {"Shift+F3", "\x1b[13;2~", {SDL_SCANCODE_F3, SDLK_F3, KMOD_RSHIFT, ""}, {"F3", kShift},
       FunctionKey(3)},
      {"Alt+1", "\x1b" "1", {SDL_SCANCODE_1, SDLK_1, KMOD_LALT, "1"}, {"1", kAlt},
       FunctionKey(1)},
      {"Alt+4", "\x1b" "4", {SDL_SCANCODE_4, SDLK_4, KMOD_LALT, "4"}, {"4", kAlt},
       FunctionKey(4)},
      {"right Alt+2", "\x1b" "2", {SDL_SCANCODE_2, SDLK_2, KMOD_RALT, "2"}, {"2", kAlt},
       FunctionKey(2)},
      // The other function keys keep the PC's codes.
      {"Shift+F5", "\x1b[15;2~", {SDL_SCANCODE_F5, SDLK_F5, KMOD_LSHIFT, ""}, {"F5", kShift},
       ScanKey(88)},
      {"Alt+F4", "\x1b[1;3S", {SDL_SCANCODE_F4, SDLK_F4, KMOD_LALT, ""}, {"F4", kAlt},
       ScanKey(107)},
      {"F12", "\x1b[24~", {SDL_SCANCODE_F12, SDLK_F12, KMOD_NONE, ""}, {"F12", 0}, ScanKey(134)},
      // Alt with a letter: the PC's Alt scan code, which no prompt or entry takes.
      {"Alt+A", "\x1b" "a", {SDL_SCANCODE_A, SDLK_a, KMOD_LALT, "a"}, {"a", kAlt}, ScanKey(30)},
      {"Alt+Y", "\x1by", {SDL_SCANCODE_Y, SDLK_y, KMOD_LALT, "y"}, {"y", kAlt}, ScanKey(21)},
      {"right Alt+Y", "\x1by", {SDL_SCANCODE_Y, SDLK_y, KMOD_RALT, "y"}, {"y", kAlt},
       ScanKey(21)},
      {"Alt+Shift+N", "\x1bN", {SDL_SCANCODE_N, SDLK_n, KMOD_LALT | KMOD_LSHIFT, "N"},
       {"N", kAlt | kShift}, ScanKey(49)},
      // AltGr typing: the character (the terminal sends it as it is).
      {"AltGr+Q", "@", {SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, "@"}, {"@", kCtrl | kAlt},
       CharKey('@')},
      {"AltGr+Q as Ctrl+Alt", "@", {SDL_SCANCODE_Q, SDLK_q, KMOD_LCTRL | KMOD_RALT, "@"},
       {"@", kCtrl | kAlt}, CharKey('@')},
      // The keys with a character code of their own.
      {"Esc", "\x1b", {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, KMOD_NONE, ""}, {"Escape", 0},
       CharKey(27)},
      {"Enter", "\r", {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE, ""}, {"Enter", 0},
       CharKey(13)},
      {"keypad Enter", "\x1bOM", {SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_NUM, ""},
       {"Enter", 0}, CharKey(13)},
      {"Backspace", "\x7f", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_NONE, ""},
       {"Backspace", 0}, CharKey(8)},
      {"Tab", "\t", {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_NONE, ""}, {"Tab", 0}, CharKey(9)},
      {"Shift+Tab", "\x1b[Z", {SDL_SCANCODE_TAB, SDLK_TAB, KMOD_LSHIFT, ""}, {"Tab", kShift},
       ScanKey(15)},
      {"Alt+Backspace", "\x1b\x7f", {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, KMOD_LALT, ""},
       {"Backspace", kAlt}, ScanKey(14)},
      {"Ctrl+Enter", "\x1b[13;5u", {SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LCTRL, ""},
       {"Enter", kCtrl}, CharKey(10)},
      // The cursor and editing keys.
      {"Left", "\x1b[D", {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, ""}, {"ArrowLeft", 0},
       ScanKey(75)},
      {"Right", "\x1bOC", {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_NONE, ""}, {"ArrowRight", 0},
       ScanKey(77)},
      {"Shift+Right", "\x1b[1;2C", {SDL_SCANCODE_RIGHT, SDLK_RIGHT, KMOD_LSHIFT, ""},
       {"ArrowRight", kShift}, ScanKey(77)},
      {"Ctrl+Left", "\x1b[1;5D", {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_LCTRL, ""},
       {"ArrowLeft", kCtrl}, ScanKey(115)},
      {"Home", "\x1b[H", {SDL_SCANCODE_HOME, SDLK_HOME, KMOD_NONE, ""}, {"Home", 0}, ScanKey(71)},
      {"Delete", "\x1b[3~", {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, ""}, {"Delete", 0},
       ScanKey(83)},
      // Ctrl with a letter: its control code.
      {"Ctrl+A", "\x01", {SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, "a"}, {"a", kCtrl}, CharKey(1)},
      // Typed characters: their codes in the PC character set.
      {"7", "7", {SDL_SCANCODE_7, SDLK_7, KMOD_NONE, "7"}, {"7", 0}, CharKey('7')},
      {"Y", "Y", {SDL_SCANCODE_Y, SDLK_y, KMOD_LSHIFT, "Y"}, {"Y", kShift}, CharKey('Y')},
      {"e acute", "\xc3\xa9", {SDL_SCANCODE_2, 0xE9, KMOD_NONE, "\xc3\xa9"}, {"\xc3\xa9", 0},
       CharKey(130)},
  };
  // clang-format on
  for (const SameKey& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<KeyText> expected{c.expected};
    EXPECT_EQ(FromTerminal(c.terminal), expected) << "terminal";
    EXPECT_EQ(FromWindow(c.window), expected) << "window";
    EXPECT_EQ(FromPage(c.page), expected) << "page";
  }
}

}  // namespace
}  // namespace console
