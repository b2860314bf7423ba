// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/text_screen.h"

namespace console {

// The screen file: byte 253, then the little-endian words 0xB800 (segment), 0 (offset) and
// 4000 (length), then the 4000-byte image.
inline constexpr std::size_t kScreenFileHeader = 7;

// The screen file's bytes for an image: the header, then the image.
std::vector<std::uint8_t> EncodeScreenFile(const std::array<std::uint8_t, kImageBytes>& image);

// Reads a screen file's bytes into the image: as many bytes as its length field gives, at most
// 4000, from the first cell on. Throws FatalError naming the file when it is not a screen file.
void DecodeScreenFile(const std::vector<std::uint8_t>& bytes, const std::string& name,
                      std::array<std::uint8_t, kImageBytes>& image);

}  // namespace console
