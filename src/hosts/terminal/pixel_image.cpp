// SPDX-License-Identifier: MIT
#include "hosts/terminal/pixel_image.h"

#include <zlib.h>

#include <algorithm>
#include <array>

#include "console/text_size.h"
#include "console/vocabulary.h"
#include "hosts/pc_display/pc_palette.h"

namespace hosts::terminal {

// Places the PC picture at 4:3 in a terminal's pixels, samples a region of it as palette indexes
// and turns those into a sixel or kitty image. FitPixels gives the placement both samplers work
// from: ScaleRegion takes one PC pixel for a terminal pixel, while ReduceRegion weighs several.
// Both return an IndexedImage whose values must stay below kCount, since the encoders index their
// color tables with them. Nothing is kept between calls.
PixelFit FitPixels(int width, int height) {
  int w = width;
  int h = width * 3 / 4;
  // The full width is tried first and gives way only when too tall: 1920 x 1080 would need 1440
  // rows, so the picture becomes 1440 x 1080 with a left margin of 240.
  if (h > height) {
    h = height;
    w = height * 4 / 3;
  }
  return PixelFit{(width - w) / 2, (height - h) / 2, w, h};
}

IndexedImage ScaleRegion(const console::GraphicsScreen& screen, const PixelFit& fit, int x, int y,
                         int width, int height) {
  IndexedImage image{width, height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                               static_cast<std::size_t>(height))};
  // The column mapping is the same for every row, so it is worked out once; -1 marks columns
  // beside the picture, whose pixels keep their initial 0.
  std::vector<int> source_x(static_cast<std::size_t>(width), -1);
  for (int i = 0; i < width; ++i) {
    const int tx = x + i - fit.left;
    if (tx >= 0 && tx < fit.width)
      source_x[static_cast<std::size_t>(i)] = tx * console::kPixelWidth / fit.width;
  }
  for (int j = 0; j < height; ++j) {
    const int ty = y + j - fit.top;
    if (ty < 0 || ty >= fit.height) continue;
    const int sy = ty * console::kPixelHeight / fit.height;
    std::uint8_t* row =
        &image.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(width)];
    for (int i = 0; i < width; ++i) {
      const int sx = source_x[static_cast<std::size_t>(i)];
      if (sx >= 0) row[i] = screen.At(sx, sy);
    }
  }
  return image;
}

bool Reduces(const PixelFit& fit) {
  return fit.width < console::kPixelWidth || fit.height < console::kPixelHeight;
}

IndexedImage ReduceRegion(const console::GraphicsScreen& screen, const PixelFit& fit, int x, int y,
                          int width, int height, const std::vector<bool>& hidden) {
  IndexedImage image{width, height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width) *
                                               static_cast<std::size_t>(height))};
  // The PC pixels a terminal pixel at tx (or ty) from the fit's corner stands for.
  const auto from = [](int t, int fitted, int pc) { return t * pc / fitted; };
  // The end is rounded up and the start down, so neighbours may share a PC pixel but none is
  // skipped. With 640 columns fitted into 400, tx 0 covers columns 0-1 and tx 1 covers 1-3.
  const auto to = [](int t, int fitted, int pc) {
    return std::max(t * pc / fitted + 1, ((t + 1) * pc + fitted - 1) / fitted);
  };
  const auto source = [&](int sx, int sy) -> int {
    const auto cell = static_cast<std::size_t>((sy / console::kCellHeight) * console::kCols +
                                               sx / console::kCellWidth);
    // A cell past the end of the vector counts as not hidden, so an empty vector hides nothing.
    return cell < hidden.size() && hidden[cell] ? 0 : screen.At(sx, sy);
  };
  for (int j = 0; j < height; ++j) {
    const int ty = y + j - fit.top;
    if (ty < 0 || ty >= fit.height) continue;
    const int sy0 = from(ty, fit.height, console::kPixelHeight);
    const int sy1 = std::min(console::kPixelHeight, to(ty, fit.height, console::kPixelHeight));
    for (int i = 0; i < width; ++i) {
      const int tx = x + i - fit.left;
      if (tx < 0 || tx >= fit.width) continue;
      const int sx0 = from(tx, fit.width, console::kPixelWidth);
      const int sx1 = std::min(console::kPixelWidth, to(tx, fit.width, console::kPixelWidth));
      std::array<int, console::color::kCount> counts{};
      for (int sy = sy0; sy < sy1; ++sy) {
        for (int sx = sx0; sx < sx1; ++sx) ++counts[static_cast<std::size_t>(source(sx, sy))];
      }
      int chosen = 0, most = 0;
      // Starting at 1 lets a single pixel of 7 win over five of 0, and >= gives a tie between 4
      // and 9 to 9.
      for (int c = 1; c < console::color::kCount; ++c) {
        const int count = counts[static_cast<std::size_t>(c)];
        if (count > 0 && count >= most) {
          chosen = c;
          most = count;
        }
      }
      image.pixels[static_cast<std::size_t>(j) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(chosen);
    }
  }
  return image;
}

std::string EncodeSixel(const IndexedImage& image) {
  std::string out =
      "\x1bP0;1;0q\"1;1;" + std::to_string(image.width) + ";" + std::to_string(image.height);
  for (int n = 0; n < console::color::kCount; ++n) {
    const hosts::pc_display::Rgb& c = hosts::pc_display::kPcPalette[static_cast<std::size_t>(n)];
    // Sixel colors are given in percent; adding 127 rounds to the nearest, so 170 becomes 67 and
    // 85 becomes 33.
    const auto percent = [](int v) { return std::to_string((v * 100 + 127) / 255); };
    out += "#" + std::to_string(n) + ";2;" + percent(c.r) + ";" + percent(c.g) + ";" + percent(c.b);
  }
  std::vector<std::uint8_t> bits(static_cast<std::size_t>(image.width));
  // A sixel character holds six rows of one column; a shorter last band leaves the bits of its
  // missing rows 0.
  for (int band = 0; band < image.height; band += 6) {
    std::array<bool, console::color::kCount> used{};
    for (int y = band; y < std::min(band + 6, image.height); ++y) {
      for (int x = 0; x < image.width; ++x) used[image.At(x, y)] = true;
    }
    bool first = true;
    for (int n = 0; n < console::color::kCount; ++n) {
      if (!used[static_cast<std::size_t>(n)]) continue;
      std::fill(bits.begin(), bits.end(), 0);
      for (int y = band; y < std::min(band + 6, image.height); ++y) {
        for (int x = 0; x < image.width; ++x) {
          if (image.At(x, y) == n)
            bits[static_cast<std::size_t>(x)] |= static_cast<std::uint8_t>(1 << (y - band));
        }
      }
      // '$' returns to the start of the band, so each color's pass is laid over the earlier ones;
      // its zero bits leave their pixels alone.
      if (!first) out += '$';
      first = false;
      out += "#" + std::to_string(n);
      for (int x = 0; x < image.width;) {
        int run = 1;
        while (x + run < image.width &&
               bits[static_cast<std::size_t>(x + run)] == bits[static_cast<std::size_t>(x)])
          ++run;
        // Six bits give 0-63, which '?' shifts into printable characters: rows 0 and 2 set make 5,
        // sent as 'D'.
        const char ch = static_cast<char>('?' + bits[static_cast<std::size_t>(x)]);
        // A repeat such as !3D is no shorter than DDD, so it pays only from four on.
        if (run > 3) {
          out += "!" + std::to_string(run) + ch;
        } else {
          out.append(static_cast<std::size_t>(run), ch);
        }
        x += run;
      }
    }
    out += '-';
  }
  out += "\x1b\\";
  return out;
}

std::string Base64(const std::uint8_t* data, std::size_t size) {
  static constexpr char kDigits[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((size + 2) / 3 * 4);
  for (std::size_t i = 0; i < size; i += 3) {
    const std::uint32_t a = data[i];
    const std::uint32_t b = i + 1 < size ? data[i + 1] : 0;
    const std::uint32_t c = i + 2 < size ? data[i + 2] : 0;
    // Missing bytes count as 0 and their digits become '=': the single byte 0x4D gives digits 19
    // and 16, so TQ==.
    const std::uint32_t v = a << 16 | b << 8 | c;
    out += kDigits[(v >> 18) & 63];
    out += kDigits[(v >> 12) & 63];
    out += i + 1 < size ? kDigits[(v >> 6) & 63] : '=';
    out += i + 2 < size ? kDigits[v & 63] : '=';
  }
  return out;
}

std::string EncodeKitty(const IndexedImage& image, const std::string& control) {
  std::vector<std::uint8_t> rgb(image.pixels.size() * 3);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const hosts::pc_display::Rgb& c = hosts::pc_display::kPcPalette[image.pixels[i]];
    rgb[i * 3] = c.r;
    rgb[i * 3 + 1] = c.g;
    rgb[i * 3 + 2] = c.b;
  }
  uLongf packed_size = compressBound(static_cast<uLong>(rgb.size()));
  std::vector<std::uint8_t> packed(packed_size);
  compress2(packed.data(), &packed_size, rgb.data(), static_cast<uLong>(rgb.size()), 1);
  const std::string data = Base64(packed.data(), packed_size);
  std::string out;
  constexpr std::size_t kChunk = 4096;
  // 4096 is a multiple of 4, so no chunk splits a base64 group. Data of 10000 characters goes out
  // from 0, 4096 and 8192 with m=1, m=1 and m=0.
  for (std::size_t at = 0; at < data.size() || at == 0; at += kChunk) {
    const bool last = at + kChunk >= data.size();
    out += "\x1b_G";
    if (at == 0) {
      out += control + ",f=24,o=z,s=" + std::to_string(image.width) +
             ",v=" + std::to_string(image.height) + ",";
    }
    out += last ? "m=0;" : "m=1;";
    out += data.substr(at, kChunk);
    out += "\x1b\\";
    if (data.empty()) break;
  }
  return out;
}

}  // namespace hosts::terminal
