// SPDX-License-Identifier: MIT
#include "console/pc_keyboard.h"

#include <array>
#include <string_view>
#include <utility>

#include "console/cp437.h"

namespace console {
namespace {

constexpr char32_t kEnter = 13, kTab = 9, kBackspace = 8, kDel = 127, kEsc = 27;

// The scan codes of Alt with the keys of the PC's US keyboard, by the unshifted character.
constexpr std::string_view kAltRow1 = "qwertyuiop[]";    // 16-27
constexpr std::string_view kAltRow2 = "asdfghjkl;'`";    // 30-41
constexpr std::string_view kAltRow3 = "\\zxcvbnm,./";    // 43-53
constexpr std::string_view kAltDigits = "1234567890-=";  // 120-131

// F1 to F4, the keys the game is played with, have a second way to be pressed: Shift with
// them, or Alt with their digit. The PC's own codes of these presses (Shift+F1..F4 84-87,
// Alt+1..4 120-123) mean nothing to the game.
constexpr int kSecondWayFunctionKeys = 4;

// The unshifted character of a shifted one on the US keyboard.
char32_t Unshifted(char32_t ch) {
  static constexpr std::string_view kShifted = "!@#$%^&*()_+{}:\"~|<>?";
  static constexpr std::string_view kPlain = "1234567890-=[];'`\\,./";
  if (ch >= 'A' && ch <= 'Z') return ch - 'A' + 'a';
  const auto at = kShifted.find(static_cast<char>(ch < 128 ? ch : 0));
  return at == std::string_view::npos || ch == 0 ? ch : static_cast<char32_t>(kPlain[at]);
}

std::optional<KeyText> AltKey(char32_t ch) {
  switch (ch) {
    case kEsc:
      return ScanKey(1);
    case kBackspace:
    case kDel:
      return ScanKey(14);
    case kTab:
      return ScanKey(165);
    case kEnter:
      return ScanKey(28);
    case ' ':
      return ScanKey(57);
    default:
      break;
  }
  if (ch >= 128) return std::nullopt;
  const char key = static_cast<char>(Unshifted(ch));
  if (key >= '1' && key < '1' + kSecondWayFunctionKeys) return FunctionKey(key - '0');
  const std::pair<std::string_view, int> rows[] = {
      {kAltRow1, 16}, {kAltRow2, 30}, {kAltRow3, 43}, {kAltDigits, 120}};
  for (const auto& [row, first] : rows) {
    const auto at = row.find(key);
    if (at != std::string_view::npos) return ScanKey(first + static_cast<int>(at));
  }
  return std::nullopt;
}

std::optional<KeyText> CtrlKey(char32_t ch) {
  if (ch >= 'a' && ch <= 'z') return CharKey(static_cast<int>(ch - 'a' + 1));
  if (ch >= 'A' && ch <= 'Z') return CharKey(static_cast<int>(ch - 'A' + 1));
  switch (ch) {
    case '@':
    case '2':
    case ' ':
      return ScanKey(scan::kCtrlAt);
    case '[':
      return CharKey(27);
    case '\\':
      return CharKey(28);
    case ']':
      return CharKey(29);
    case '^':
    case '6':
      return CharKey(30);
    case '_':
    case '-':
      return CharKey(31);
    case kEnter:
      return CharKey(10);
    case kBackspace:
    case kDel:
      return CharKey(127);
    case kTab:
      return ScanKey(148);
    case kEsc:
      return CharKey(27);
    default:
      return std::nullopt;
  }
}

}  // namespace

std::optional<KeyText> PcFunctionKey(int n, Modifiers mods) {
  if (n < 1 || n > 12) return std::nullopt;
  int low = scan::kF1, high = scan::kF11;
  if (mods.alt) {
    low = scan::kAltF1;
    high = scan::kAltF11;
  } else if (mods.ctrl) {
    low = scan::kCtrlF1;
    high = scan::kCtrlF11;
  } else if (mods.shift && n > kSecondWayFunctionKeys) {
    low = scan::kShiftF1;
    high = scan::kShiftF11;
  }
  return ScanKey(n <= 10 ? low + n - 1 : high + n - 11);
}

KeyText PcNamedKey(NamedKey key, Modifiers mods) {
  struct Scans {
    int plain, ctrl, alt;
  };
  static constexpr std::array<Scans, 10> kScans = {{
      {scan::kUp, scan::kCtrlUp, scan::kAltUp},
      {scan::kDown, scan::kCtrlDown, scan::kAltDown},
      {scan::kLeft, scan::kCtrlLeft, scan::kAltLeft},
      {scan::kRight, scan::kCtrlRight, scan::kAltRight},
      {scan::kHome, scan::kCtrlHome, scan::kAltHome},
      {scan::kEnd, scan::kCtrlEnd, scan::kAltEnd},
      {scan::kPageUp, scan::kCtrlPageUp, scan::kAltPageUp},
      {scan::kPageDown, scan::kCtrlPageDown, scan::kAltPageDown},
      {scan::kInsert, scan::kCtrlInsert, scan::kAltInsert},
      {scan::kDelete, scan::kCtrlDelete, scan::kAltDelete},
  }};
  const Scans& s = kScans[static_cast<std::size_t>(key)];
  return ScanKey(mods.alt ? s.alt : mods.ctrl ? s.ctrl : s.plain);
}

std::optional<KeyText> PcCharacterKey(char32_t ch, Modifiers mods) {
  if (mods.alt) return AltKey(ch);
  if (mods.ctrl) return CtrlKey(ch);
  if (ch == kTab && mods.shift) return ScanKey(scan::kShiftTab);
  if (ch == 0) return ScanKey(scan::kCtrlAt);
  if (ch == kDel) return CharKey(8);  // the Backspace of most terminals
  if (ch < 128) return CharKey(static_cast<int>(ch));
  return PcTypedCharacter(ch);
}

std::optional<KeyText> PcTypedCharacter(char32_t ch) {
  const auto code = UnicodeToCp437(ch);
  // Typed text is never a control key, even where the PC shows a glyph for the code.
  if (!code || *code < 32 || *code == 127) return std::nullopt;
  return CharKey(*code);
}

}  // namespace console
