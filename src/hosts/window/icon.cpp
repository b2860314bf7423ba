// SPDX-License-Identifier: MIT
#include "hosts/window/icon.h"

#include <algorithm>
#include <cstdio>

#include "console/font.h"
#include "hosts/pc_display/pc_palette.h"

namespace hosts::window {
namespace {

constexpr std::uint8_t kSign = '?';
constexpr hosts::pc_display::Rgb kTile = hosts::pc_display::kPcPalette[console::color::kBrown];
constexpr hosts::pc_display::Rgb kBand = hosts::pc_display::kPcPalette[console::color::kBlue];
constexpr hosts::pc_display::Rgb kInk = hosts::pc_display::kPcPalette[console::color::kWhite];

// The rows and columns of the glyph that hold a lit pixel.
struct Ink {
  int top = console::kGlyphRows, bottom = -1, left = 8, right = -1;
  int Height() const { return bottom - top + 1; }
  int Width(bool bold) const { return right - left + 1 + (bold ? 1 : 0); }
};

Ink InkOf(const console::GlyphRows& glyph) {
  Ink ink;
  for (int row = 0; row < console::kGlyphRows; ++row) {
    for (int col = 0; col < 8; ++col) {
      if ((glyph[static_cast<std::size_t>(row)] >> (7 - col) & 1) == 0) continue;
      ink.top = std::min(ink.top, row);
      ink.bottom = std::max(ink.bottom, row);
      ink.left = std::min(ink.left, col);
      ink.right = std::max(ink.right, col);
    }
  }
  return ink;
}

// Whether the glyph, bold or not, lights its pixel at `row`, `col` (counted in the glyph).
bool Lit(const console::GlyphRows& glyph, bool bold, int row, int col) {
  const auto at = [&](int c) {
    return c >= 0 && c < 8 && (glyph[static_cast<std::size_t>(row)] >> (7 - c) & 1) != 0;
  };
  return at(col) || (bold && at(col - 1));
}

// Whether pixel (x, y) lies on the tile: inside the square within the margin, outside the
// corners cut round with the layout's radius (judged at the pixel's centre).
bool OnTile(const IconLayout& l, int x, int y) {
  const int low = l.margin, high = l.size - l.margin;  // the tile spans [low, high)
  if (x < low || x >= high || y < low || y >= high) return false;
  const double cx = x + 0.5, cy = y + 0.5, r = l.corner;
  const double dx = std::max({0.0, low + r - cx, cx - (high - r)});
  const double dy = std::max({0.0, low + r - cy, cy - (high - r)});
  return dx * dx + dy * dy <= r * r;
}

}  // namespace

IconLayout LayoutIcon(int size) {
  const Ink ink = InkOf(console::Glyph(kSign));
  IconLayout l;
  l.size = size;
  l.margin = size >= 32 ? size / 32 : 0;
  l.corner = size / 8;
  l.band = std::max(2, size / 10);
  const int tile = size - 2 * l.margin;
  // The largest whole factor that fits the glyph below the band with a thirty-second of the
  // icon (a pixel at least) to spare above and below, and in three quarters of the width.
  const int spare = std::max(1, size / 32);
  const int room_high = tile - l.band - 2 * spare, room_wide = tile * 3 / 4;
  l.scale = std::max(1, std::min(room_high / ink.Height(), room_wide / ink.Width(false)));
  l.bold = l.scale == 1;
  const int glyph_width = ink.Width(l.bold) * l.scale, glyph_height = ink.Height() * l.scale;
  l.glyph_x = l.margin + (tile - glyph_width + 1) / 2;
  l.glyph_y = l.margin + l.band + (tile - l.band - glyph_height + 1) / 2;
  return l;
}

std::vector<std::uint8_t> DrawIcon(int size) {
  const IconLayout l = LayoutIcon(size);
  const console::GlyphRows& glyph = console::Glyph(kSign);
  const Ink ink = InkOf(glyph);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      if (!OnTile(l, x, y)) continue;
      hosts::pc_display::Rgb color = y < l.margin + l.band ? kBand : kTile;
      const int gx = x - l.glyph_x, gy = y - l.glyph_y;
      if (gx >= 0 && gy >= 0 && gy < ink.Height() * l.scale && gx < ink.Width(l.bold) * l.scale &&
          Lit(glyph, l.bold, ink.top + gy / l.scale, ink.left + gx / l.scale)) {
        color = kInk;
      }
      std::uint8_t* pixel = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      pixel[0] = color.r;
      pixel[1] = color.g;
      pixel[2] = color.b;
      pixel[3] = 0xFF;
    }
  }
  return rgba;
}

namespace {

std::string Hex(hosts::pc_display::Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

std::string Number(int n) { return std::to_string(n); }

}  // namespace

std::string IconSvg(int size) {
  const IconLayout l = LayoutIcon(size);
  const console::GlyphRows& glyph = console::Glyph(kSign);
  const Ink ink = InkOf(glyph);
  const std::string tile = "x=\"" + Number(l.margin) + "\" y=\"" + Number(l.margin) +
                           "\" width=\"" + Number(size - 2 * l.margin) + "\" height=\"" +
                           Number(size - 2 * l.margin) + "\" rx=\"" + Number(l.corner) + "\"";
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- SPDX-License-Identifier: MIT -->\n"
      "<!-- The icon of Tarvolenquistramonde, made by the game's build. -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      Number(size) + "\" height=\"" + Number(size) + "\" viewBox=\"0 0 " + Number(size) + " " +
      Number(size) + "\" shape-rendering=\"crispEdges\">\n" + "<clipPath id=\"tile\"><rect " +
      tile + "/></clipPath>\n" + "<rect " + tile + " fill=\"" + Hex(kTile) + "\"/>\n" +
      "<rect x=\"0\" y=\"0\" width=\"" + Number(size) + "\" height=\"" + Number(l.margin + l.band) +
      "\" fill=\"" + Hex(kBand) + "\" clip-path=\"url(#tile)\"/>\n" + "<g fill=\"" + Hex(kInk) +
      "\">\n";
  // Each run of lit pixels in a glyph row is one rectangle.
  for (int row = 0; row < ink.Height(); ++row) {
    for (int col = 0; col < ink.Width(l.bold);) {
      if (!Lit(glyph, l.bold, ink.top + row, ink.left + col)) {
        ++col;
        continue;
      }
      int end = col + 1;
      while (end < ink.Width(l.bold) && Lit(glyph, l.bold, ink.top + row, ink.left + end)) ++end;
      svg += "<rect x=\"" + Number(l.glyph_x + col * l.scale) + "\" y=\"" +
             Number(l.glyph_y + row * l.scale) + "\" width=\"" + Number((end - col) * l.scale) +
             "\" height=\"" + Number(l.scale) + "\"/>\n";
      col = end;
    }
  }
  svg += "</g>\n</svg>\n";
  return svg;
}

}  // namespace hosts::window
