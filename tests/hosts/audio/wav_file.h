// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hosts::audio {

// A WAV file as the tests read it back: the header fields that matter and the samples.
struct WavFile {
  std::size_t file_bytes = 0;
  std::string riff, wave, fmt, data;
  std::uint32_t riff_size = 0, fmt_size = 0, rate = 0, byte_rate = 0, data_size = 0;
  std::uint16_t format = 0, channels = 0, block_align = 0, bits = 0;
  std::vector<std::int16_t> samples;
};

// The bytes of a WAV file as read back.
inline WavFile ParseWav(const std::vector<unsigned char>& b) {
  WavFile w;
  w.file_bytes = b.size();
  // Below 44 bytes the fixed offsets read further down would run past the end, so only file_bytes
  // is set and the other fields keep their zero or empty defaults.
  if (b.size() < 44) return w;
  // Little-endian: the bytes 44 AC 00 00 give 0x44 + 0xAC * 256 = 44100. The top byte is widened
  // first, because shifting it as an int could reach the sign bit.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                      static_cast<std::uint32_t>(b[at + 3]) << 24);
  };
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8); };
  w.riff.assign(b.begin(), b.begin() + 4);
  w.riff_size = u32(4);
  w.wave.assign(b.begin() + 8, b.begin() + 12);
  w.fmt.assign(b.begin() + 12, b.begin() + 16);
  w.fmt_size = u32(16);
  w.format = u16(20);
  w.channels = u16(22);
  w.rate = u32(24);
  w.byte_rate = u32(28);
  w.block_align = u16(32);
  w.bits = u16(34);
  w.data.assign(b.begin() + 36, b.begin() + 40);
  w.data_size = u32(40);
  // Samples come from the bytes present, not from data_size, so a test can compare the two; an odd
  // last byte is dropped.
  for (std::size_t at = 44; at + 1 < b.size(); at += 2) {
    w.samples.push_back(static_cast<std::int16_t>(u16(at)));
  }
  return w;
}

// A file that cannot be opened yields no bytes, so file_bytes is 0.
inline WavFile ReadWav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return ParseWav(std::vector<unsigned char>((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>()));
}

}  // namespace hosts::audio
