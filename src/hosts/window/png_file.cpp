// SPDX-License-Identifier: MIT
#include "hosts/window/png_file.h"

#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "console/fatal_error.h"
#include "hosts/posix/write_all.h"

namespace hosts::window {
namespace {

constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// One chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& out, std::string_view type,
              const std::vector<std::uint8_t>& data) {
  PutU32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t type_at = out.size();
  out.insert(out.end(), type.begin(), type.end());
  out.insert(out.end(), data.begin(), data.end());
  const uLong crc =
      crc32(crc32(0L, Z_NULL, 0), out.data() + type_at, static_cast<uInt>(out.size() - type_at));
  PutU32(out, static_cast<std::uint32_t>(crc));
}

// The PNG of `width` x `height` pixels of `pixels`, 3 bytes a pixel (RGB) or 4 (RGBA), with a
// pHYs chunk of `per_unit_x` : `per_unit_y` pixels per unit when those are given.
std::vector<std::uint8_t> Encode(const std::uint8_t* pixels, int width, int height,
                                 int channels = 3, std::uint32_t per_unit_x = 0,
                                 std::uint32_t per_unit_y = 0) {
  std::vector<std::uint8_t> out(std::begin(kSignature), std::end(kSignature));

  std::vector<std::uint8_t> header;
  PutU32(header, static_cast<std::uint32_t>(width));
  PutU32(header, static_cast<std::uint32_t>(height));
  // 8 bits, RGB (2) or RGBA (6), deflate, adaptive filtering, no interlace.
  const std::uint8_t color_type = channels == 4 ? 6 : 2;
  header.insert(header.end(), {8, color_type, 0, 0, 0});
  PutChunk(out, "IHDR", header);

  if (per_unit_x != 0 && per_unit_y != 0) {  // pixels per unit, unit unknown
    std::vector<std::uint8_t> proportions;
    PutU32(proportions, per_unit_x);
    PutU32(proportions, per_unit_y);
    proportions.push_back(0);
    PutChunk(out, "pHYs", proportions);
  }

  // Each row with filter 0 (none): the picture's large plain areas compress well as they are.
  const std::size_t pitch = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> rows;
  rows.reserve(static_cast<std::size_t>(height) * (pitch + 1));
  for (int y = 0; y < height; ++y) {
    rows.push_back(0);
    const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * pitch;
    rows.insert(rows.end(), row, row + pitch);
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packed_size);
  if (compress2(packed.data(), &packed_size, rows.data(), static_cast<uLong>(rows.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  packed.resize(packed_size);
  PutChunk(out, "IDAT", packed);
  PutChunk(out, "IEND", {});
  return out;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const hosts::pc_display::PcPicture& picture) {
  static_assert(hosts::pc_display::PcPicture::kPitch == console::kPixelWidth * 3);
  // Fewer rows than columns per unit make the pixels taller.
  return Encode(picture.Data(), console::kPixelWidth, console::kPixelHeight, 3, 480,
                console::kPixelHeight);
}

std::vector<std::uint8_t> EncodeRgbaPng(const std::uint8_t* rgba, int width, int height) {
  return Encode(rgba, width, height, 4);
}

std::string WritePng(const std::string& path, const hosts::pc_display::PcPicture& picture) {
  try {
    hosts::posix::OutputFile file(path);
    return WritePng(file, picture);
  } catch (const console::PlatformError& error) {
    return error.what();
  }
}

std::string WritePng(hosts::posix::OutputFile& file, const hosts::pc_display::PcPicture& picture) {
  const std::vector<std::uint8_t> bytes = EncodePng(picture);
  const auto failed = [&](int error_number) {
    return "cannot write the screenshot " + file.Path() + ": " + std::strerror(error_number);
  };
  if (bytes.empty()) return "cannot write the screenshot " + file.Path() + ": out of memory";
  if (::ftruncate(file.Descriptor(), 0) != 0 ||
      !hosts::posix::WriteAll(file.Descriptor(), bytes.data(), bytes.size())) {
    const int error = errno;
    // What could not be written whole is no picture: a file made for it goes again, and
    // one written over is emptied if it can be.
    const bool emptied = ::ftruncate(file.Descriptor(), 0) == 0;
    static_cast<void>(emptied);
    file.Close();
    return failed(error);
  }
  file.Keep();
  if (const int error = file.Close(); error != 0) return failed(error);
  return {};
}

}  // namespace hosts::window
