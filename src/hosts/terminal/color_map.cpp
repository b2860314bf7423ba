// SPDX-License-Identifier: MIT
#include "hosts/terminal/color_map.h"

#include <array>

#include "console/vocabulary.h"
#include "hosts/pc_display/pc_palette.h"

namespace console {
namespace {

// Decides how many colors to draw with and translates PC colors into terminal color numbers for
// that depth. ChooseColorDepth weighs the facts about the terminal and falls back to DepthFor;
// TerminalColorFor then takes the depth and goes through the ANSI table, the nearest fixed palette
// color or the packed RGB value. LookOf is separate from this and only splits a color byte into
// its parts.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// The PC colors in the order of the ANSI color numbers 0-15: blue and red trade places, and
// brown is the ANSI "yellow" of the dark half, which the PC palette it was made after shows
// as brown.
constexpr std::array<int, color::kCount> kPcColorOfAnsi = {
    color::kBlack,     color::kRed,          color::kGreen,      color::kBrown,
    color::kBlue,      color::kMagenta,      color::kCyan,       color::kGrey,
    color::kDarkGrey,  color::kLightRed,     color::kLightGreen, color::kYellow,
    color::kLightBlue, color::kLightMagenta, color::kLightCyan,  color::kWhite,
};

// PC color number -> ANSI color number.
constexpr std::array<int, color::kCount> kAnsi = [] {
  std::array<int, color::kCount> ansi{};
  // Inverts the table above: ANSI 1 is color::kRed there, so ansi[color::kRed] becomes 1. Each PC
  // color must stand there exactly once, or a slot here would stay 0.
  for (int n = 0; n < color::kCount; ++n) ansi[kPcColorOfAnsi[n]] = n;
  return ansi;
}();

long Square(long x) { return x * x; }

long Distance(std::uint32_t a, std::uint32_t b) {
  long sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // The channels are made signed before subtracting, as an unsigned difference would wrap
    // around.
    sum += Square(static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF));
  }
  return sum;
}

}  // namespace

ColorDepth DepthFor(bool has_colors, int colors) {
  if (!has_colors || colors < 8) return ColorDepth::kNone;
  if (colors >= 256) return ColorDepth::kCube;
  if (colors >= 16) return ColorDepth::kSixteen;
  return ColorDepth::kEight;
}

ColorDepth ChooseColorDepth(const ColorFacts& facts) {
  if (facts.no_color) return ColorDepth::kNone;
  const auto has = [&facts](const char* part) {
    return facts.term.find(part) != std::string::npos;
  };
  if (facts.colorterm == "truecolor" || facts.colorterm == "24bit" || facts.terminfo_rgb ||
      (facts.vte_version && facts.vte >= 3600) || facts.konsole_version) {
    return ColorDepth::kDirect;
  }
  if (facts.terminfo_colors >= 256 || facts.xterm_version || facts.vte_version ||
      facts.term.rfind("mlterm", 0) == 0 || has("256color")) {
    return ColorDepth::kCube;
  }
  // Counts of 256 and more were taken above, so this yields sixteen, eight or no colors; 0 or a
  // negative count gives none.
  return DepthFor(facts.terminfo_colors > 0, facts.terminfo_colors);
}

std::uint32_t FixedColorRgb(int index) {
  if (index >= 232) {
    // The grey ramp runs from 8 at index 232 to 238 at index 255 in steps of 10.
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int i = index - 16;
  const auto level = [](int n) {
    return static_cast<std::uint32_t>(kCubeLevels[static_cast<std::size_t>(n)]);
  };
  // The cube index is a three-digit number in base 6, red first. Index 208 gives i = 192, digits
  // 5, 2, 0 and levels 255, 135, 0, which is 0xFF8700.
  return level(i / 36) << 16 | level(i / 6 % 6) << 8 | level(i % 6);
}

int NearestFixedColor(std::uint32_t rgb) {
  int best = 16;
  long best_distance = Distance(rgb, FixedColorRgb(16));
  for (int index = 17; index < 256; ++index) {
    const long d = Distance(rgb, FixedColorRgb(index));
    // The strict comparison keeps the lowest index among equally near colors.
    if (d < best_distance) {
      best = index;
      best_distance = d;
    }
  }
  return best;
}

int AnsiColorFor(int pc_color) { return kAnsi[static_cast<std::size_t>(pc_color & 15)]; }

TerminalColor TerminalColorFor(int pc_color, ColorDepth depth) {
  pc_color &= 15;
  switch (depth) {
    case ColorDepth::kDirect:
      return {kRgbColor + static_cast<int>(kPcPalette[static_cast<std::size_t>(pc_color)].Packed()),
              false};
    case ColorDepth::kCube: {
      // Worked out once, on the first call at this depth, because each entry searches all 240
      // fixed colors.
      static const std::array<int, color::kCount> kNearest = [] {
        std::array<int, color::kCount> nearest{};
        for (int n = 0; n < color::kCount; ++n) {
          nearest[static_cast<std::size_t>(n)] =
              NearestFixedColor(kPcPalette[static_cast<std::size_t>(n)].Packed());
        }
        return nearest;
      }();
      return {kNearest[static_cast<std::size_t>(pc_color)], false};
    }
    case ColorDepth::kSixteen:
      return {AnsiColorFor(pc_color), false};
    case ColorDepth::kEight:
      // Dark grey as bold black vanishes on terminals that do not brighten bold: grey instead.
      if (pc_color == color::kDarkGrey) return {AnsiColorFor(color::kGrey), false};
      // Light red is ANSI 9, which becomes color 1 with bold.
      return {AnsiColorFor(pc_color) & 7, pc_color >= color::kBright};
    case ColorDepth::kNone:
      break;
  }
  return {-1, false};
}

CellLook LookOf(std::uint8_t color, bool blink_on) {
  CellLook look;
  look.fg = color & 0x0F;
  look.bg = (color >> 4) & 0x07;
  look.blink = (color & 0x80) != 0;
  // For 0x9E the foreground is 14, the background 1 and blink is set, so it is hidden only while
  // blink_on is false.
  look.hidden = look.fg == look.bg || (look.blink && !blink_on);
  return look;
}

}  // namespace console
