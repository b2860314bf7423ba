// SPDX-License-Identifier: MIT
// Draws the game's icon (see hosts/window/icon.h: the board's colours and a glyph of the PC's
// font) at the sizes of the hicolor theme. Run by the build:
//
//   make_icon <folder>
//
// writes <folder>/hicolor/NxN/apps/tarvo.png for N of 16, 22, 24, 32, 48, 64, 128 and 256,
// and <folder>/hicolor/scalable/apps/tarvo.svg.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/window/icon.h"
#include "hosts/window/png_file.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
constexpr int kSvgSize = 256;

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
    for (const int size : kSizes) {
      const std::vector<std::uint8_t> rgba = hosts::window::DrawIcon(size);
      const std::vector<std::uint8_t> png = hosts::window::EncodeRgbaPng(rgba.data(), size, size);
      if (png.empty()) throw std::runtime_error("cannot compress the icon");
      const std::string name = std::to_string(size) + "x" + std::to_string(size);
      Write(folder / name / "apps" / "tarvo.png",
            std::string_view(reinterpret_cast<const char*>(png.data()), png.size()));
    }
    Write(folder / "scalable" / "apps" / "tarvo.svg", hosts::window::IconSvg(kSvgSize));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_icon: %s\n", error.what());
    return 1;
  }
  return 0;
}
