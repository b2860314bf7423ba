// SPDX-License-Identifier: MIT
#include "hosts/web/browser_keys.h"

#include <array>
#include <string_view>

#include "console/cp437.h"

namespace console::web {
namespace {

using code::kBackspace;
using code::kEnter;
using code::kEsc;
using code::kTab;

// A cursor key by its key names (the second one older browsers report): its scan code alone
// (Shift too, as on the PC's keypad), with Ctrl, with Alt.
struct CursorKey {
  std::string_view name, old_name;
  int plain, ctrl, alt;
};

// The first match wins, and a key with a single name repeats it in both columns.
constexpr std::array<CursorKey, 10> kCursorKeys = {{
    {"ArrowUp", "Up", scan::kUp, scan::kCtrlUp, scan::kAltUp},
    {"ArrowDown", "Down", scan::kDown, scan::kCtrlDown, scan::kAltDown},
    {"ArrowLeft", "Left", scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
    {"ArrowRight", "Right", scan::kRight, scan::kCtrlRight, scan::kAltRight},
    {"Home", "Home", scan::kHome, scan::kCtrlHome, scan::kAltHome},
    {"End", "End", scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
    {"PageUp", "PageUp", scan::kPageUp, scan::kCtrlPageUp, scan::kAltPageUp},
    {"PageDown", "PageDown", scan::kPageDown, scan::kCtrlPageDown, scan::kAltPageDown},
    {"Insert", "Insert", scan::kInsert, scan::kCtrlInsert, scan::kAltInsert},
    {"Delete", "Del", scan::kDelete, scan::kCtrlDelete, scan::kAltDelete},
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

// Function key n (1-12) with the modifiers held.
KeyText FunctionKeyWith(int n, const BrowserKey& press) {
  int low = scan::kF1, high = scan::kF11;
  if (press.alt) {
    low = scan::kAltF1, high = scan::kAltF11;
  } else if (press.ctrl) {
    low = scan::kCtrlF1, high = scan::kCtrlF11;
  } else if (press.shift) {
    low = scan::kShiftF1, high = scan::kShiftF11;
  }
  // F11 and F12 do not follow on from F10's codes, hence two bases: plain F12 is 133 + 12 - 11 =
  // 134.
  return ScanKey(n <= 10 ? low + n - 1 : high + n - 11);
}

// The one code point a key value consists of (a typed character), or none for a key name
// or a broken text.
std::optional<char32_t> OneCodePoint(std::string_view utf8) {
  if (utf8.empty()) return std::nullopt;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  // The lead byte tells how long the sequence must be. Bytes 0x80-0xBF also land on 2 here, and
  // the next check rejects them because they cannot start a character.
  const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
  // A key name such as "Enter" fails on size: its lead asks for one byte and it has five.
  if (utf8.size() != length || (lead >= 0x80 && lead < 0xC0) || lead >= 0xF8) return std::nullopt;
  if (length == 1) return lead;
  // The mask keeps the lead's payload bits. For "é" (C3 A9) it is 0x1F, leaving 3, and the loop
  // then gives 3 * 64 + 0x29 = 233.
  char32_t value = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(utf8[i]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (next & 0x3F);
  }
  return value;
}

// Ctrl together with Alt is how AltGr may arrive, so that pair must not be taken for a control
// code.
bool CtrlOnly(const BrowserKey& press) { return press.ctrl && !press.alt; }

}  // namespace

PageCommand CommandFor(const BrowserKey& press) {
  if (press.alt && !press.ctrl && !press.meta && press.key == "Enter") {
    return PageCommand::kFullScreen;
  }
  return PageCommand::kNone;
}

std::optional<KeyText> KeyFromBrowser(const BrowserKey& press) {
  const std::string_view key = press.key;
  // Named keys are tried before single characters, since a name is never one code point.
  if (const int n = FunctionKeyIn(key)) return FunctionKeyWith(n, press);
  if (key == "Escape" || key == "Esc") return CharKey(kEsc);
  if (key == "Enter") return CharKey(kEnter);
  if (key == "Backspace") return CharKey(kBackspace);
  if (key == "Tab") return press.shift ? ScanKey(scan::kShiftTab) : CharKey(kTab);
  for (const CursorKey& k : kCursorKeys) {
    if (key != k.name && key != k.old_name) continue;
    // Alt is tested first, so Ctrl+Alt with a cursor key gives the Alt code.
    if (press.alt) return ScanKey(k.alt);
    if (press.ctrl) return ScanKey(k.ctrl);
    return ScanKey(k.plain);
  }
  const auto ch = OneCodePoint(key);
  if (!ch) return std::nullopt;
  if (CtrlOnly(press)) {
    // Both cases are accepted because Shift or Caps Lock changes the reported letter: "c" and "C"
    // both give 3.
    if (*ch >= 'a' && *ch <= 'z') return CharKey(static_cast<int>(*ch - 'a' + 1));
    if (*ch >= 'A' && *ch <= 'Z') return CharKey(static_cast<int>(*ch - 'A' + 1));
    // "@" is what Shift+2 types on a US layout, so Ctrl+Shift+2 gives the same code.
    if (*ch == '2' || *ch == '@') return ScanKey(scan::kCtrlAt);
    return std::nullopt;
  }
  // Alt alone does not stop a character: it passes as if typed without Alt.
  if (press.meta || *ch < 32 || *ch == 127) return std::nullopt;
  if (const auto code = UnicodeToCp437(*ch)) return CharKey(*code);
  return std::nullopt;
}

bool HeldFromBrowser(const BrowserKey& press) {
  // This must precede the modifier test, which would hand Alt+Enter to the browser.
  if (CommandFor(press) != PageCommand::kNone) return true;
  if (press.ctrl || press.alt || press.meta) return false;
  const int n = FunctionKeyIn(press.key);
  // KeyFromBrowser has codes for these three, so without this line they would be held back. Shift
  // does not change that: Shift+F5 is left to the browser too.
  if (n == 5 || n == 11 || n == 12) return false;
  return KeyFromBrowser(press).has_value();
}

}  // namespace console::web
