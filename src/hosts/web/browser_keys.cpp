// SPDX-License-Identifier: MIT
#include "hosts/web/browser_keys.h"

#include <array>
#include <string_view>

#include "console/pc_keyboard.h"
#include "console/utf8.h"

namespace hosts::web {
namespace {

// A cursor key by its key names (the second one older browsers report).
struct CursorKey {
  std::string_view name, old_name;
  console::NamedKey key;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {"ArrowUp", "Up", console::NamedKey::kUp},
    {"ArrowDown", "Down", console::NamedKey::kDown},
    {"ArrowLeft", "Left", console::NamedKey::kLeft},
    {"ArrowRight", "Right", console::NamedKey::kRight},
    {"Home", "Home", console::NamedKey::kHome},
    {"End", "End", console::NamedKey::kEnd},
    {"PageUp", "PageUp", console::NamedKey::kPageUp},
    {"PageDown", "PageDown", console::NamedKey::kPageDown},
    {"Insert", "Insert", console::NamedKey::kInsert},
    {"Delete", "Del", console::NamedKey::kDelete},
}};

// The keys with a character code of their own, by their key names.
struct CodeKey {
  std::string_view name;
  int code;
};

constexpr std::array<CodeKey, 5> kCodeKeys = {{
    {"Escape", console::code::kEsc},
    {"Esc", console::code::kEsc},
    {"Enter", console::code::kEnter},
    {"Backspace", console::code::kBackspace},
    {"Tab", console::code::kTab},
}};

// The number 1-12 of a function key's name ("F1" to "F12"), 0 for any other key.
int FunctionKeyIn(std::string_view name) {
  // A typed "F" is one character long and must fall through here, so that it can be read as a
  // letter.
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int n = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  // The check on the first digit turns away padded names such as "F05"; "F13" parses to 13 and
  // fails the range.
  return (n >= 1 && n <= 12 && name[1] != '0') ? n : 0;
}

// The one code point a key value consists of (a typed character), or none for a key name
// or a broken text.
std::optional<char32_t> OneCodePoint(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const console::Utf8Sequence sequence = console::DecodeUtf8(utf8, 0);
  if (sequence.kind != console::Utf8Sequence::Kind::kCharacter || sequence.length != utf8.size()) {
    return std::nullopt;
  }
  return sequence.code;
}

console::Modifiers ModifiersOf(const BrowserKey& press) {
  return console::Modifiers{press.shift, press.alt, press.ctrl};
}

}  // namespace

PageCommand CommandFor(const BrowserKey& press) {
  if (press.alt && !press.ctrl && !press.meta && press.key == "Enter") {
    return PageCommand::kFullScreen;
  }
  return PageCommand::kNone;
}

std::optional<console::KeyText> KeyFromBrowser(const BrowserKey& press) {
  const std::string_view key = press.key;
  const console::Modifiers mods = ModifiersOf(press);
  if (const int n = FunctionKeyIn(key)) return console::PcFunctionKey(n, mods);
  for (const CodeKey& k : kCodeKeys) {
    if (key == k.name) return console::PcCharacterKey(static_cast<char32_t>(k.code), mods);
  }
  for (const CursorKey& k : kCursorKeys) {
    if (key == k.name || key == k.old_name) return console::PcNamedKey(k.key, mods);
  }
  const auto ch = OneCodePoint(key);
  if (!ch || press.meta) return std::nullopt;
  // Ctrl and Alt together are AltGr typing: the character itself.
  if (press.ctrl != press.alt && *ch >= ' ' && *ch < 127) return console::PcCharacterKey(*ch, mods);
  if (press.ctrl != press.alt) return std::nullopt;  // Ctrl or Alt with a character the PC lacks
  return console::PcTypedCharacter(*ch);
}

bool HeldFromBrowser(const BrowserKey& press) {
  if (CommandFor(press) != PageCommand::kNone) return true;
  if (press.meta) return false;
  const auto key = KeyFromBrowser(press);
  if (!key) return false;
  // Ctrl and Alt together are AltGr typing: the typed character is the game's.
  if (press.ctrl && press.alt) return OneCodePoint(press.key).has_value();
  if (press.ctrl) return false;
  // Alt+1 to Alt+4 are F1 to F4: the game's, not the browser's tab switching. The other Alt
  // presses stay the browser's and the system's.
  const int function_key = console::FunctionKeyNumber(*key);
  if (press.alt) return function_key >= 1 && function_key <= 4;
  // The game reads F1 to F4 only; F5 to F12 are the browser's (reload, focus, full screen,
  // its tools). Tab does nothing in the game: it moves the focus on, out of the game.
  if (FunctionKeyIn(press.key) != 0) return function_key >= 1 && function_key <= 4;
  return press.key != "Tab";
}

}  // namespace hosts::web
