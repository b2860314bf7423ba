// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

#include "console/vocabulary.h"

namespace console {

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
inline constexpr std::array<Rgb, color::kCount> kPcPalette = [] {
  std::array<Rgb, color::kCount> palette{};
  palette[color::kBlack] = {0x00, 0x00, 0x00};
  palette[color::kBlue] = {0x00, 0x00, 0xAA};
  palette[color::kGreen] = {0x00, 0xAA, 0x00};
  palette[color::kCyan] = {0x00, 0xAA, 0xAA};
  palette[color::kRed] = {0xAA, 0x00, 0x00};
  palette[color::kMagenta] = {0xAA, 0x00, 0xAA};
  palette[color::kBrown] = {0xAA, 0x55, 0x00};
  palette[color::kGrey] = {0xAA, 0xAA, 0xAA};
  palette[color::kDarkGrey] = {0x55, 0x55, 0x55};
  palette[color::kLightBlue] = {0x55, 0x55, 0xFF};
  palette[color::kLightGreen] = {0x55, 0xFF, 0x55};
  palette[color::kLightCyan] = {0x55, 0xFF, 0xFF};
  palette[color::kLightRed] = {0xFF, 0x55, 0x55};
  palette[color::kLightMagenta] = {0xFF, 0x55, 0xFF};
  palette[color::kYellow] = {0xFF, 0xFF, 0x55};
  palette[color::kWhite] = {0xFF, 0xFF, 0xFF};
  return palette;
}();

}  // namespace console
