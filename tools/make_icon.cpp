// SPDX-License-Identifier: MIT
// Draws the game's icon from its own title screen: the intro runs on the headless host, and
// the first two letters of the magnified title, "TA" in the shaded band, are cut out of the
// picture it shows and set on black. Run by the build:
//
//   make_icon <folder>
//
// writes <folder>/hicolor/NxN/apps/tarvo.png for N of 16, 22, 24, 32, 48, 64, 128 and 256, and
// <folder>/hicolor/scalable/apps/tarvo.svg, every pixel of the cut a rectangle. The icon shows
// the pixels as the PC monitor did, 1.37 times taller than wide.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/headless/headless_session.h"
#include "hosts/pc_display/pc_picture.h"
#include "hosts/window/png_file.h"
#include "rules/game_state.h"
#include "screens/intro.h"

namespace {

using hosts::pc_display::Rgb;

// The cut: the first two letters of the band drawn from y 35, "TA", and where it stands on the
// icon, which is 60 by 44 of the picture's pixels: square at the monitor's proportions (480
// rows where there are 350).
constexpr int kCutLeft = 54, kCutTop = 39, kCutWidth = 51, kCutHeight = 38;
constexpr int kIconWidth = 60, kIconHeight = 44, kCutAtX = 4, kCutAtY = 3;
constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

// The icon in the picture's pixels, row by row.
struct Cut {
  std::vector<Rgb> pixels = std::vector<Rgb>(kIconWidth * kIconHeight);
  Rgb At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kIconWidth + x)]; }
};

Cut CutFromTheTitleScreen() {
  rules::GameState game;
  float result = 0;
  hosts::headless::HeadlessSession session(
      [&](console::Console& con) { screens::ShowIntro(con, game, result); });
  // Long enough for the whole title to be drawn; the music is playing by then.
  session.RunFor(std::chrono::seconds(2));
  session.RethrowError();
  hosts::pc_display::PcPicture picture;
  hosts::pc_display::RenderGraphics(session.Con().Graphics(), picture);
  Cut cut;
  for (int y = 0; y < kCutHeight; ++y) {
    for (int x = 0; x < kCutWidth; ++x) {
      cut.pixels[static_cast<std::size_t>((kCutAtY + y) * kIconWidth + kCutAtX + x)] =
          picture.At(kCutLeft + x, kCutTop + y);
    }
  }
  return cut;
}

// The cut at `size` x `size`: each pixel the average of the area of the cut it covers.
std::vector<std::uint8_t> Scaled(const Cut& cut, int size) {
  std::vector<std::uint8_t> rgb;
  const double sx = static_cast<double>(kIconWidth) / size;
  const double sy = static_cast<double>(kIconHeight) / size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double sum[3] = {0, 0, 0};
      double total = 0;
      const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      for (int cy = static_cast<int>(y0); cy < kIconHeight && cy < y1; ++cy) {
        const double h = std::min<double>(cy + 1, y1) - std::max<double>(cy, y0);
        for (int cx = static_cast<int>(x0); cx < kIconWidth && cx < x1; ++cx) {
          const double w = (std::min<double>(cx + 1, x1) - std::max<double>(cx, x0)) * h;
          const Rgb c = cut.At(cx, cy);
          sum[0] += w * c.r;
          sum[1] += w * c.g;
          sum[2] += w * c.b;
          total += w;
        }
      }
      for (const double channel : sum) {
        rgb.push_back(static_cast<std::uint8_t>(std::lround(channel / total)));
      }
    }
  }
  return rgb;
}

std::string Hex(Rgb c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
  return text;
}

// The cut as SVG: a black square, and each run of same-coloured pixels in a row one
// rectangle, the rows stretched to the monitor's proportions.
std::string Svg(const Cut& cut) {
  std::string svg =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- SPDX-License-Identifier: MIT -->\n"
      "<!-- The first letters of the title screen of Tarvolenquistramonde, made by the game's "
      "build. -->\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " +
      std::to_string(kIconWidth) + " " + std::to_string(kIconHeight) +
      "\" preserveAspectRatio=\"none\" shape-rendering=\"crispEdges\">\n"
      "<rect width=\"" +
      std::to_string(kIconWidth) + "\" height=\"" + std::to_string(kIconHeight) +
      "\" fill=\"#000000\"/>\n";
  for (int y = 0; y < kIconHeight; ++y) {
    for (int x = 0; x < kIconWidth;) {
      const Rgb c = cut.At(x, y);
      int end = x + 1;
      while (end < kIconWidth && cut.At(end, y) == c) ++end;
      if (!(c == Rgb{})) {
        svg += "<rect x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\" width=\"" +
               std::to_string(end - x) + "\" height=\"1\" fill=\"" + Hex(c) + "\"/>\n";
      }
      x = end;
    }
  }
  svg += "</svg>\n";
  return svg;
}

void Write(const std::filesystem::path& path, const std::string_view bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_icon <folder>\n", stderr);
    return 2;
  }
  try {
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "hicolor";
    const Cut cut = CutFromTheTitleScreen();
    for (const int size : kSizes) {
      const std::vector<std::uint8_t> rgb = Scaled(cut, size);
      const std::vector<std::uint8_t> png = hosts::window::EncodeRgbPng(rgb.data(), size, size);
      if (png.empty()) throw std::runtime_error("cannot compress the icon");
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      Write(folder / name / "apps" / "tarvo.png",
            std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    }
    Write(folder / "scalable" / "apps" / "tarvo.svg", Svg(cut));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
