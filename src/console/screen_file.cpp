// SPDX-License-Identifier: MIT
#include "console/screen_file.h"

#include <algorithm>

#include "console/fatal_error.h"

namespace console {

// Converts the 4000-byte screen image to and from its file form, a header followed by the cells.
// Decoding checks only the size and the first byte, ignores the segment and offset words, and
// leaves cells beyond the copied bytes as the caller had them.
std::vector<std::uint8_t> EncodeScreenFile(const std::array<std::uint8_t, kImageBytes>& image) {
  constexpr std::array<std::uint8_t, kScreenFileHeader> kHeader = {0xFD, 0x00, 0xB8, 0x00,
                                                                   0x00, 0xA0, 0x0F};
  std::vector<std::uint8_t> bytes(kScreenFileHeader + kImageBytes);
  std::copy(kHeader.begin(), kHeader.end(), bytes.begin());
  std::copy(image.begin(), image.end(), bytes.begin() + kScreenFileHeader);
  return bytes;
}

void DecodeScreenFile(const std::vector<std::uint8_t>& bytes, const std::string& name,
                      std::array<std::uint8_t, kImageBytes>& image) {
  if (bytes.size() < kScreenFileHeader || bytes[0] != 0xFD) {
    Refuse("LoadTextScreen", name + " is not a screen file");
  }
  // Low byte first: 0xA0 and 0x0F give 160 + 15 x 256 = 4000.
  const std::size_t length = bytes[5] | (static_cast<std::size_t>(bytes[6]) << 8);
  // A length beyond the screen, or beyond the file, loads only what both hold.
  std::size_t count = std::min<std::size_t>(length, kImageBytes);
  // The size check above keeps this subtraction from wrapping below zero.
  count = std::min(count, bytes.size() - kScreenFileHeader);
  std::copy_n(bytes.begin() + kScreenFileHeader, count, image.begin());
}

}  // namespace console
