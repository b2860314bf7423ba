#include "hosts/window/screenshot.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "hosts/common/pc_palette.h"
#include "hosts/headless/headless_host.h"
#include "hosts/common/pc_palette.h"
#include "hosts/window/png_reader.h"

namespace console::window {
namespace {

constexpr std::size_t kRowBytes = kPixelWidth * 3 + 1;

// The screenshot of the console's present screen, read back.
PngContents Shoot(const Console& con) {
  char path[] = "/tmp/tarvo-shot-XXXXXX";
  const int fd = mkstemp(path);
  close(fd);
  EXPECT_EQ(WriteScreenshot(con, path), "");
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  std::remove(path);
  return ReadPng(bytes, kPixelHeight * kRowBytes);
}

Rgb PixelOf(const PngContents& png, int x, int y) {
  const std::size_t at =
      static_cast<std::size_t>(y) * kRowBytes + 1 + static_cast<std::size_t>(x) * 3;
  return {png.inflated.at(at), png.inflated.at(at + 1), png.inflated.at(at + 2)};
}

TEST(WriteScreenshot, TheTextScreenInTextMode) {
  HeadlessHost host;
  Console con(host);
  con.SetColor(15, 14);  // white on brown
  con.ClearScreen();
  const PngContents png = Shoot(con);
  EXPECT_EQ(PixelOf(png, 0, 0), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(PixelOf(png, 639, 335), (Rgb{0xAA, 0x55, 0x00}));  // row 24, the last scroll row
  EXPECT_EQ(PixelOf(png, 0, 349), (Rgb{0x00, 0x00, 0x00}));    // row 25 stays black
}

TEST(WriteScreenshot, TheGraphicsScreenInMode9) {
  HeadlessHost host;
  Console con(host);
  con.SetScreenMode(9);
  con.SetViewport(100, 100, 199, 149, 4, std::nullopt);  // red
  const PngContents png = Shoot(con);
  EXPECT_EQ(PixelOf(png, 100, 100), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(PixelOf(png, 199, 149), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(PixelOf(png, 99, 100), (Rgb{0x00, 0x00, 0x00}));
}

}  // namespace
}  // namespace console::window
