// SPDX-License-Identifier: MIT
#include "hosts/web/browser_keys.h"

#include <array>
#include <string_view>

#include "console/pc_keyboard.h"
#include "console/utf8.h"

namespace console::web {
namespace {

// A cursor key by its key names (the second one older browsers report).
struct CursorKey {
  std::string_view name, old_name;
  NamedKey key;
};

constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {"ArrowUp", "Up", NamedKey::kUp},
    {"ArrowDown", "Down", NamedKey::kDown},
    {"ArrowLeft", "Left", NamedKey::kLeft},
    {"ArrowRight", "Right", NamedKey::kRight},
    {"Home", "Home", NamedKey::kHome},
    {"End", "End", NamedKey::kEnd},
    {"PageUp", "PageUp", NamedKey::kPageUp},
    {"PageDown", "PageDown", NamedKey::kPageDown},
    {"Insert", "Insert", NamedKey::kInsert},
    {"Delete", "Del", NamedKey::kDelete},
}};

// The keys with a character code of their own, by their key names.
struct CodeKey {
  std::string_view name;
  int code;
};

constexpr std::array<CodeKey, 5> kCodeKeys = {{
    {"Escape", code::kEsc},
    {"Esc", code::kEsc},
    {"Enter", code::kEnter},
    {"Backspace", code::kBackspace},
    {"Tab", code::kTab},
}};

// The number 1-12 of a function key's name ("F1" to "F12"), 0 for any other key.
int FunctionKeyIn(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return 0;
  int n = 0;
  for (const char c : name.substr(1)) {
    if (c < '0' || c > '9') return 0;
    n = n * 10 + (c - '0');
  }
  return (n >= 1 && n <= 12 && name[1] != '0') ? n : 0;
}

// The one code point a key value consists of (a typed character), or none for a key name
// or a broken text.
std::optional<char32_t> OneCodePoint(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const Utf8Sequence sequence = DecodeUtf8(utf8, 0);
  if (sequence.kind != Utf8Sequence::Kind::kCharacter || sequence.length != utf8.size()) {
    return std::nullopt;
  }
  return sequence.code;
}

Modifiers ModifiersOf(const BrowserKey& press) {
  return Modifiers{press.shift, press.alt, press.ctrl};
}

}  // namespace

PageCommand CommandFor(const BrowserKey& press) {
  if (press.alt && !press.ctrl && !press.meta && press.key == "Enter") {
    return PageCommand::kFullScreen;
  }
  return PageCommand::kNone;
}

std::optional<KeyText> KeyFromBrowser(const BrowserKey& press) {
  const std::string_view key = press.key;
  const Modifiers mods = ModifiersOf(press);
  if (const int n = FunctionKeyIn(key)) return PcFunctionKey(n, mods);
  for (const CodeKey& k : kCodeKeys) {
    if (key == k.name) return PcCharacterKey(static_cast<char32_t>(k.code), mods);
  }
  for (const CursorKey& k : kCursorKeys) {
    if (key == k.name || key == k.old_name) return PcNamedKey(k.key, mods);
  }
  const auto ch = OneCodePoint(key);
  if (!ch || press.meta) return std::nullopt;
  // Ctrl and Alt together are AltGr typing: the character itself.
  if (press.ctrl != press.alt && *ch >= ' ' && *ch < 127) return PcCharacterKey(*ch, mods);
  if (press.ctrl != press.alt) return std::nullopt;  // Ctrl or Alt with a character the PC lacks
  return PcTypedCharacter(*ch);
}

bool HeldFromBrowser(const BrowserKey& press) {
  if (CommandFor(press) != PageCommand::kNone) return true;
  if (press.ctrl || press.meta) return false;
  const auto key = KeyFromBrowser(press);
  // Alt+1 to Alt+4 are F1 to F4: the game's, not the browser's tab switching. The other Alt
  // presses stay the browser's and the system's.
  if (press.alt) return key && FunctionKeyNumber(*key) >= 1 && FunctionKeyNumber(*key) <= 4;
  const int n = FunctionKeyIn(press.key);
  if (n == 5 || n == 11 || n == 12) return false;
  return key.has_value();
}

}  // namespace console::web
