// SPDX-License-Identifier: MIT
#include "hosts/window/screenshot.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "console/fatal_error.h"
#include "hosts/headless/headless_host.h"
#include "hosts/pc_display/pc_palette.h"
#include "hosts/window/png_file.h"
#include "hosts/window/png_reader.h"
#include "support/scratch_folder.h"

namespace console::window {
namespace {

// One filter byte and then the row's RGB pixels: 640 * 3 + 1 = 1921.
constexpr std::size_t kRowBytes = kPixelWidth * 3 + 1;

// The screenshot of the console's present screen, read back.
PngContents Shoot(const Console& con) {
  char path[] = "/tmp/tarvo-shot-XXXXXX";
  const int fd = mkstemp(path);
  close(fd);
  // EXPECT and not ASSERT, because ASSERT returns without a value and this function has one to
  // return.
  EXPECT_EQ(WriteScreenshot(con, path), "");
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  std::remove(path);
  return ReadPng(bytes, kPixelHeight * kRowBytes);
}

Rgb PixelOf(const PngContents& png, int x, int y) {
  // Skips the whole rows above, this row's filter byte and the pixels to the left: (639, 335) is
  // at 335 * 1921 + 1 + 639 * 3 = 645,453. The checked at() below throws if the image did not
  // inflate, where [] would read past the end.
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
  // Text rows are 350 / 25 = 14 pixels high, so row 24 ends at y = 24 * 14 - 1 = 335 and row 25
  // covers 336 to 349.
  EXPECT_EQ(PixelOf(png, 639, 335), (Rgb{0xAA, 0x55, 0x00}));  // row 24, the last scroll row
  EXPECT_EQ(PixelOf(png, 0, 349), (Rgb{0x00, 0x00, 0x00}));    // row 25 stays black
}

TEST(WriteScreenshot, TheGraphicsScreenInMode9) {
  HeadlessHost host;
  Console con(host);
  con.SetScreenMode(9);
  // Both corners belong to the viewport: (100, 100) and (199, 149) are filled, while x = 99 is
  // just outside.
  con.SetViewport(100, 100, 199, 149, 4, std::nullopt);  // red
  const PngContents png = Shoot(con);
  EXPECT_EQ(PixelOf(png, 100, 100), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(PixelOf(png, 199, 149), (Rgb{0xAA, 0x00, 0x00}));
  EXPECT_EQ(PixelOf(png, 99, 100), (Rgb{0x00, 0x00, 0x00}));
}

std::vector<std::uint8_t> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PendingScreenshot, ABadNameIsRefusedWhenTheProgramStarts) {
  testing_support::ScratchFolder folder("tarvo-screenshot");
  std::filesystem::create_directory("folder.png");
  // Opening a FIFO to write normally waits for a reader, so a check that simply opened the file
  // would hang here.
  ASSERT_EQ(::mkfifo("fifo.png", 0600), 0);
  const std::pair<const char*, const char*> cases[] = {
      {"missing/shot.png", "--screenshot: cannot write missing/shot.png: No such file"},
      {"folder.png", "--screenshot: cannot write folder.png: it is a folder"},
      {"fifo.png", "--screenshot: cannot write fifo.png: it is a FIFO, not a file"},
      {"/dev/null", "--screenshot: cannot write /dev/null: it is a device, not a file"},
  };
  for (const auto& [path, words] : cases) {
    try {
      PendingScreenshot shot(path);
      // ADD_FAILURE records the failure and goes on, so the remaining names are still tried.
      ADD_FAILURE() << path << " was taken";
    } catch (const FatalError& error) {
      // rfind from position 0 tests for a beginning, so what follows these words, such as the rest
      // of the system's error text, may vary.
      EXPECT_EQ(std::string(error.what()).rfind(words, 0), 0u) << error.what();
    }
  }
}

TEST(PendingScreenshot, ThePictureTakenIsWrittenLaterOverWhatTheFileHeld) {
  testing_support::ScratchFolder folder("tarvo-screenshot");
  // The temporary stream closes at the end of this statement, so the old content is on file before
  // the screenshot opens it. Being longer than the picture, it would leave a tail if the file were
  // not cut, and the comparison of bytes would fail.
  std::ofstream("shot.png") << std::string(100000, 'x');  // an older, larger file
  HeadlessHost host;
  Console con(host);
  con.SetColor(15, 14);
  con.ClearScreen();
  PendingScreenshot shot("shot.png");
  shot.Take(con);
  con.SetColor(15, 1);  // what the screen shows after the picture was taken is not in it
  con.ClearScreen();
  // The expected picture comes from a second console with a host of its own, drawn like the first
  // one was when Take ran, so it depends on nothing that con shows later.
  const PcPicture brown = [] {
    HeadlessHost other_host;
    Console other(other_host);
    other.SetColor(15, 14);
    other.ClearScreen();
    return TakeScreenshot(other);
  }();
  EXPECT_EQ(shot.Write(), "");
  EXPECT_EQ(Bytes("shot.png"), EncodePng(brown));
}

TEST(PendingScreenshot, NoPictureTakenLeavesNoFileItMade) {
  testing_support::ScratchFolder folder("tarvo-screenshot");
  {
    // The constructor already creates the file, before there is a picture. The block ends the
    // object's life, so the check after it covers what Write and the destructor do together.
    PendingScreenshot shot("never.png");
    EXPECT_TRUE(std::filesystem::exists("never.png"));
    EXPECT_EQ(shot.Write(), "");
  }
  EXPECT_FALSE(std::filesystem::exists("never.png"));
}

}  // namespace
}  // namespace console::window
