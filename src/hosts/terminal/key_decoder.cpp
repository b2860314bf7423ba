#include "hosts/terminal/key_decoder.h"

#include <array>
#include <utility>

#include "console/cp437.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {
namespace {

// The predefined key codes with a scan code (Shift with a cursor key is the key itself, as
// on the PC's keypad).
constexpr std::array<std::pair<int, int>, 29> kKeyScans = {{
    {KEY_UP, scan::kUp},
    {KEY_DOWN, scan::kDown},
    {KEY_LEFT, scan::kLeft},
    {KEY_RIGHT, scan::kRight},
    {KEY_HOME, scan::kHome},
    {KEY_END, scan::kEnd},
    {KEY_PPAGE, scan::kPageUp},
    {KEY_NPAGE, scan::kPageDown},
    {KEY_IC, scan::kInsert},
    {KEY_DC, scan::kDelete},
    {KEY_A1, scan::kHome},
    {KEY_A3, scan::kPageUp},
    {KEY_C1, scan::kEnd},
    {KEY_C3, scan::kPageDown},
    {KEY_FIND, scan::kHome},
    {KEY_SELECT, scan::kEnd},
    {KEY_SR, scan::kUp},
    {KEY_SF, scan::kDown},
    {KEY_SLEFT, scan::kLeft},
    {KEY_SRIGHT, scan::kRight},
    {KEY_SHOME, scan::kHome},
    {KEY_SEND, scan::kEnd},
    {KEY_SPREVIOUS, scan::kPageUp},
    {KEY_SNEXT, scan::kPageDown},
    {KEY_SIC, scan::kInsert},
    {KEY_SDC, scan::kDelete},
    {KEY_BTAB, scan::kShiftTab},
    {KEY_BACKSPACE, -8},
    {KEY_ENTER, -13},
}};

// Extended key capabilities by name: suffix 3 is Alt, 5 is Ctrl (xterm's modifier numbers).
constexpr std::array<std::pair<std::string_view, int>, 20> kNamedScans = {{
    {"kLFT5", scan::kCtrlLeft},   {"kRIT5", scan::kCtrlRight},    {"kUP5", scan::kCtrlUp},
    {"kDN5", scan::kCtrlDown},    {"kHOM5", scan::kCtrlHome},     {"kEND5", scan::kCtrlEnd},
    {"kPRV5", scan::kCtrlPageUp}, {"kNXT5", scan::kCtrlPageDown}, {"kIC5", scan::kCtrlInsert},
    {"kDC5", scan::kCtrlDelete},  {"kLFT3", scan::kAltLeft},      {"kRIT3", scan::kAltRight},
    {"kUP3", scan::kAltUp},       {"kDN3", scan::kAltDown},       {"kHOM3", scan::kAltHome},
    {"kEND3", scan::kAltEnd},     {"kPRV3", scan::kAltPageUp},    {"kNXT3", scan::kAltPageDown},
    {"kIC3", scan::kAltInsert},   {"kDC3", scan::kAltDelete},
}};

// Function key n of the terminal (1-63) as the PC's key text.
std::optional<KeyText> FunctionKeyText(int n) {
  if (n < 1 || n > 63) return std::nullopt;
  const int modifier = (n - 1) / 12;  // 0 none, 1 Shift, 2 Ctrl, 3 Ctrl+Shift, 4 Alt, 5 Alt+Shift
  const int key = (n - 1) % 12 + 1;   // F1 to F12
  static constexpr std::array<std::pair<int, int>, 6> kBases = {{
      {scan::kF1, scan::kF11},
      {scan::kShiftF1, scan::kShiftF11},
      {scan::kCtrlF1, scan::kCtrlF11},
      {scan::kCtrlF1, scan::kCtrlF11},
      {scan::kAltF1, scan::kAltF11},
      {scan::kAltF1, scan::kAltF11},
  }};
  const auto [low, high] = kBases[static_cast<std::size_t>(modifier)];
  return ScanKey(key <= 10 ? low + key - 1 : high + key - 11);
}

}  // namespace

std::optional<KeyText> DecodeKeyCode(int key_code, std::string_view key_name) {
  if (key_code >= KEY_F(1) && key_code <= KEY_F(63)) return FunctionKeyText(key_code - KEY_F0);
  for (const auto& [code, value] : kKeyScans) {
    if (code != key_code) continue;
    // Negative values are keys with a character code of their own.
    return value < 0 ? CharKey(-value) : ScanKey(value);
  }
  if (key_code > KEY_MAX) {
    for (const auto& [name, value] : kNamedScans) {
      if (name == key_name) return ScanKey(value);
    }
  }
  return std::nullopt;
}

std::optional<KeyText> DecodeCharacter(char32_t ch) {
  if (ch == 0) return ScanKey(scan::kCtrlAt);
  if (ch == 127) return CharKey(8);  // the Backspace of most terminals
  const auto code = UnicodeToCp437(ch);
  if (!code) return std::nullopt;
  return CharKey(*code);
}

}  // namespace console
