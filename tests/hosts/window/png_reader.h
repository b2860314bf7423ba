// SPDX-License-Identifier: MIT
#pragma once

#include <zlib.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace hosts::window {

// What the tests read back from a PNG file: its chunks by type (IDAT joined), whether every
// chunk's CRC was right, and the inflated image data.
struct PngContents {
  bool signature_ok = false;
  // Starts true and only a wrong CRC clears it, so it is also true when no chunk was read; check
  // the order as well.
  bool crcs_ok = true;
  std::vector<std::string> order;  // chunk types in file order
  std::map<std::string, std::vector<std::uint8_t>> chunks;
  std::vector<std::uint8_t> inflated;
};

// PNG numbers have their high byte first: 00 00 02 80 is 640. Widening before the shift keeps a
// high byte of 0x80 or more out of the sign bit of an int.
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
         std::uint32_t(p[3]);
}

inline PngContents ReadPng(const std::vector<std::uint8_t>& file, std::size_t raw_size) {
  PngContents png;
  static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  png.signature_ok = file.size() >= 8 && std::equal(kSignature, kSignature + 8, file.begin());
  // A chunk is length, type, data and CRC, so 12 bytes besides its data.
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t length = ReadU32(&file[at]);
    if (at + 12 + length > file.size()) break;
    const std::string type(file.begin() + static_cast<long>(at) + 4,
                           file.begin() + static_cast<long>(at) + 8);
    // The CRC covers the type and the data but not the length field.
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), &file[at + 4], length + 4);
    if (crc != ReadU32(&file[at + 8 + length])) png.crcs_ok = false;
    auto& data = png.chunks[type];
    data.insert(data.end(), file.begin() + static_cast<long>(at) + 8,
                file.begin() + static_cast<long>(at + 8 + length));
    png.order.push_back(type);
    at += 12 + length;
  }
  // Without an IDAT this adds an empty entry, which then fails to inflate.
  const auto& packed = png.chunks["IDAT"];
  png.inflated.resize(raw_size);
  uLongf size = raw_size;
  // The size goes in as the room and comes out as the bytes written. Data larger than raw_size is
  // an error and leaves nothing; shorter data is cut to its true length.
  if (uncompress(png.inflated.data(), &size, packed.data(), packed.size()) != Z_OK) {
    png.inflated.clear();
  } else {
    png.inflated.resize(size);
  }
  return png;
}

}  // namespace hosts::window
