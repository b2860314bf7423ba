#include "console/hosts/terminal/colour_map.h"

namespace console {
namespace {

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

// PC colour number -> ANSI colour number: blue and red trade places; brown is the ANSI
// "yellow" of the dark half, which the PC palette it was made after shows as brown.
constexpr std::array<int, 16> kAnsi = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

long Square(long x) { return x * x; }

long Distance(std::uint32_t a, std::uint32_t b) {
  long sum = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    sum += Square(static_cast<long>((a >> shift) & 0xFF) - static_cast<long>((b >> shift) & 0xFF));
  }
  return sum;
}

}  // namespace

ColourDepth DepthFor(bool has_colours, int colours) {
  if (!has_colours || colours < 8) return ColourDepth::kNone;
  if (colours >= 256) return ColourDepth::kCube;
  if (colours >= 16) return ColourDepth::kSixteen;
  return ColourDepth::kEight;
}

std::uint32_t FixedColourRgb(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const int i = index - 16;
  const auto level = [](int n) {
    return static_cast<std::uint32_t>(kCubeLevels[static_cast<std::size_t>(n)]);
  };
  return level(i / 36) << 16 | level(i / 6 % 6) << 8 | level(i % 6);
}

int NearestFixedColour(std::uint32_t rgb) {
  int best = 16;
  long best_distance = Distance(rgb, FixedColourRgb(16));
  for (int index = 17; index < 256; ++index) {
    const long d = Distance(rgb, FixedColourRgb(index));
    if (d < best_distance) {
      best = index;
      best_distance = d;
    }
  }
  return best;
}

int AnsiColourFor(int pc_colour) { return kAnsi[static_cast<std::size_t>(pc_colour & 15)]; }

TerminalColour TerminalColourFor(int pc_colour, ColourDepth depth) {
  pc_colour &= 15;
  switch (depth) {
    case ColourDepth::kCube:
      return {NearestFixedColour(kPcPalette[static_cast<std::size_t>(pc_colour)]), false};
    case ColourDepth::kSixteen:
      return {AnsiColourFor(pc_colour), false};
    case ColourDepth::kEight:
      // Dark grey as bold black vanishes on terminals that do not brighten bold: grey instead.
      if (pc_colour == 8) return {7, false};
      return {AnsiColourFor(pc_colour) & 7, pc_colour >= 8};
    case ColourDepth::kNone:
      break;
  }
  return {-1, false};
}

CellLook LookOf(std::uint8_t colour, bool blink_on) {
  CellLook look;
  look.fg = colour & 0x0F;
  look.bg = (colour >> 4) & 0x07;
  look.blink = (colour & 0x80) != 0;
  look.hidden = look.fg == look.bg || (look.blink && !blink_on);
  return look;
}

}  // namespace console
