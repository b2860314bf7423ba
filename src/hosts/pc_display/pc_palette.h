// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "console/vocabulary.h"

namespace hosts::pc_display {

// One color as the display shows it, 0-255 per channel.
struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  // The color as 0xRRGGBB.
  constexpr std::uint32_t Packed() const {
    return std::uint32_t{r} << 16 | std::uint32_t{g} << 8 | std::uint32_t{b};
  }
  bool operator==(const Rgb&) const = default;
};

// The PC display's 16 colors by their numbers: the dark ones at two thirds of full, brown with
// its green halved, the bright ones with a third added to every channel.
inline constexpr std::array<Rgb, console::color::kCount> kPcPalette = [] {
  std::array<Rgb, console::color::kCount> palette{};
  palette[console::color::kBlack] = {0x00, 0x00, 0x00};
  palette[console::color::kBlue] = {0x00, 0x00, 0xAA};
  palette[console::color::kGreen] = {0x00, 0xAA, 0x00};
  palette[console::color::kCyan] = {0x00, 0xAA, 0xAA};
  palette[console::color::kRed] = {0xAA, 0x00, 0x00};
  palette[console::color::kMagenta] = {0xAA, 0x00, 0xAA};
  palette[console::color::kBrown] = {0xAA, 0x55, 0x00};
  palette[console::color::kGrey] = {0xAA, 0xAA, 0xAA};
  palette[console::color::kDarkGrey] = {0x55, 0x55, 0x55};
  palette[console::color::kLightBlue] = {0x55, 0x55, 0xFF};
  palette[console::color::kLightGreen] = {0x55, 0xFF, 0x55};
  palette[console::color::kLightCyan] = {0x55, 0xFF, 0xFF};
  palette[console::color::kLightRed] = {0xFF, 0x55, 0x55};
  palette[console::color::kLightMagenta] = {0xFF, 0x55, 0xFF};
  palette[console::color::kYellow] = {0xFF, 0xFF, 0x55};
  palette[console::color::kWhite] = {0xFF, 0xFF, 0xFF};
  return palette;
}();

}  // namespace hosts::pc_display
