// SPDX-License-Identifier: MIT
#include "hosts/terminal/control_strings.h"

#include <string_view>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace console {
namespace {

// Collects the terminal's control strings from terminfo into one ControlStrings and fills in those
// that take parameters. OfCurrentTerminal settles the padding rule first, since the strings read
// after it are passed through ApplyPadding with that rule. Strings with parameters are kept raw
// and get their padding only once Move, Repeat or Style has filled them. Palette colors are
// prepared in advance as two tables of 256 strings, while 24-bit colors are put together on
// request.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// tigetflag gives a negative number for a name that is no flag and 0 for an absent one; both count
// as false.
bool Flag(const char* name) { return tigetflag(name) > 0; }

// A parameterised string filled in; empty when the terminal has no such string.
std::string Filled(const std::string& format, int first, int second = 0) {
  if (format.empty()) return {};
  // The result lies in the library's own buffer, which a later call reuses, so it is copied into a
  // string at once.
  const char* filled = tiparm(format.c_str(), first, second);
  return filled != nullptr ? std::string(filled) : std::string();
}

// The older color strings number red and blue the other way round.
int PcOrder(int ansi) { return (ansi & ~5) | (ansi & 1) << 2 | (ansi & 4) >> 2; }

}  // namespace

std::string PaletteColorString(const std::string& ansi, const std::string& pc, int colors, int n,
                               bool foreground) {
  const int base = foreground ? 30 : 40;
  // A description of more than 256 colors takes direct colors, not palette numbers.
  const bool palette = n < colors && colors <= 256;
  if (palette && !ansi.empty()) return Filled(ansi, n);
  if (palette && n < 8 && !pc.empty()) return Filled(pc, PcOrder(n));
  // Without a usable description string, color 3 as a foreground gives 33, color 12 gives 90 + 4 =
  // 94, and color 200 gives 38;5;200. Backgrounds are 10 higher: 43, 104 and 48;5;200.
  if (n < 8) return "\x1b[" + std::to_string(base + n) + "m";
  if (n < 16) return "\x1b[" + std::to_string(base + 60 + n - 8) + "m";
  return "\x1b[" + std::to_string(base + 8) + ";5;" + std::to_string(n) + "m";
}

std::string ShowCursorKeepingStyle(const std::string& cnorm, bool has_styles) {
  static constexpr std::string_view kBlinkOff = "\x1b[?12l";
  std::string shown = cnorm;
  if (!has_styles) return shown;
  // Searches again from the start after each removal, so repeated sequences go too.
  for (std::size_t at = shown.find(kBlinkOff); at != std::string::npos;
       at = shown.find(kBlinkOff)) {
    shown.erase(at, kBlinkOff.size());
  }
  return shown;
}

ControlStrings ControlStrings::OfCurrentTerminal(ColorDepth depth, int baud) {
  ControlStrings s;
  s.padding.baud = baud;
  const int pb = tigetnum("pb");
  // Padding is needed only without xon flow control and from the line speed pb upwards: with pb
  // 9600, a line of 9600 needs it and one of 4800 does not.
  s.padding.needed = !Flag("xon") && pb > 0 && baud >= pb;
  const std::string pad = Capability("pad");
  // NUL is the pad character when the description names none.
  s.padding.pad = pad.empty() ? '\0' : pad[0];
  s.padding.pad_missing = Flag("npc");
  const auto padded = [&s](const char* name) { return ApplyPadding(Capability(name), s.padding); };
  s.move = Capability("cup");
  s.clear = padded("clear");
  s.plain = padded("sgr0");
  s.bold = padded("bold");
  s.reverse = padded("rev");
  s.hide_cursor = padded("civis");
  s.normal_cursor = padded("cnorm");
  s.repeat = Capability("rep");
  s.enter_screen = padded("smcup");
  s.leave_screen = padded("rmcup");
  s.keypad_on = padded("smkx");
  s.keypad_off = padded("rmkx");
  s.cursor_style = Capability("Ss");
  // Needs normal_cursor and cursor_style, so it must come after both are read.
  s.show_cursor = ShowCursorKeepingStyle(s.normal_cursor, !s.cursor_style.empty());
  // Not the description's Se, which names one fixed style (VTE's and xterm's a steady block),
  // but the style the player's terminal starts with.
  if (!s.cursor_style.empty()) s.cursor_style_reset = "\x1b[0 q";
  // The cursor wraps at the right margin at once when am is set without xenl, so filling the last
  // cell would scroll.
  s.skip_last_cell = Flag("am") && !Flag("xenl");
  // Without colors both tables stay empty, and Foreground and Background give empty strings for
  // palette numbers.
  if (depth != ColorDepth::kNone) {
    const int colors = tigetnum("colors");
    const std::string setaf = Capability("setaf"), setab = Capability("setab");
    const std::string setf = Capability("setf"), setb = Capability("setb");
    for (int n = 0; n < 256; ++n) {
      const auto i = static_cast<std::size_t>(n);
      s.foreground[i] = ApplyPadding(PaletteColorString(setaf, setf, colors, n, true), s.padding);
      s.background[i] = ApplyPadding(PaletteColorString(setab, setb, colors, n, false), s.padding);
    }
  }
  return s;
}

std::string ControlStrings::Move(int row, int col) const {
  return ApplyPadding(Filled(move, row, col), padding);
}

std::string ControlStrings::Repeat(char ch, int count) const {
  // The cast keeps a byte from 0x80 upwards from becoming a negative parameter where char is
  // signed.
  return ApplyPadding(Filled(repeat, static_cast<unsigned char>(ch), count), padding);
}

namespace {

std::string Rgb(int base, int color) {
  const int rgb = color - kRgbColor;
  // Base 30 gives 38 and base 40 gives 48; 0x00AAFF as a foreground becomes 38;2;0;170;255.
  return "\x1b[" + std::to_string(base + 8) + ";2;" + std::to_string((rgb >> 16) & 0xFF) + ";" +
         std::to_string((rgb >> 8) & 0xFF) + ";" + std::to_string(rgb & 0xFF) + "m";
}

}  // namespace

std::string ControlStrings::Foreground(int color) const {
  if (color >= kRgbColor) return Rgb(30, color);
  // The default color -1 gives an empty string, so resetting to it is left to the caller.
  return color >= 0 && color < 256 ? foreground[static_cast<std::size_t>(color)] : std::string();
}

std::string ControlStrings::Background(int color) const {
  if (color >= kRgbColor) return Rgb(40, color);
  return color >= 0 && color < 256 ? background[static_cast<std::size_t>(color)] : std::string();
}

std::string ControlStrings::Style(CursorStyle style) const {
  // The PC's cursor blinks: DECSCUSR 1 is the blinking block, 3 the blinking underline.
  return ApplyPadding(Filled(cursor_style, style == CursorStyle::kBlock ? 1 : 3), padding);
}

}  // namespace console
