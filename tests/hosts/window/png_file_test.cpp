// SPDX-License-Identifier: MIT
#include "hosts/window/png_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "hosts/window/png_reader.h"

namespace hosts::window {
namespace {

// Each row of the raw image data is one filter byte and then three bytes per pixel: 640 * 3 + 1 =
// 1921 bytes, times 350 rows is 672,350. ReadPng also takes this as the room it may inflate into.
constexpr std::size_t kRawSize = console::kPixelHeight * (console::kPixelWidth * 3 + 1);

// The marked pixels include both ends of the top row and the end of the last one, so a shifted or
// cut row shows. The first has three different channel values, so swapped red and blue would show
// too.
hosts::pc_display::PcPicture Sample() {
  hosts::pc_display::PcPicture picture;
  picture.Set(0, 0, {0xAA, 0x55, 0x00});
  picture.Set(639, 0, {0xFF, 0xFF, 0x55});
  picture.Set(320, 175, {0x55, 0x55, 0xFF});
  picture.Set(639, 349, {0xFF, 0xFF, 0xFF});
  return picture;
}

TEST(EncodePng, ChunksHeaderProportionsAndPixels) {
  const hosts::pc_display::PcPicture picture = Sample();
  const PngContents png = ReadPng(EncodePng(picture), kRawSize);
  ASSERT_TRUE(png.signature_ok);
  EXPECT_TRUE(png.crcs_ok);
  // The list has one entry for each chunk, so this also demands a single IDAT, and pHYs ahead of
  // it as PNG requires.
  EXPECT_EQ(png.order, (std::vector<std::string>{"IHDR", "pHYs", "IDAT", "IEND"}));

  const auto& header = png.chunks.at("IHDR");
  // The reads below go up to byte 12 without checks of their own, so a wrong size has to end the
  // test here.
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(ReadU32(header.data()), 640u);
  EXPECT_EQ(ReadU32(&header[4]), 350u);
  EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 8, header.end()),
            (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));  // 8-bit RGB, no interlace

  // Pixels per unit 480 across and 350 down: each pixel 480 / 350 = 1.37 times taller.
  const auto& proportions = png.chunks.at("pHYs");
  ASSERT_EQ(proportions.size(), 9u);
  EXPECT_EQ(ReadU32(proportions.data()), 480u);
  EXPECT_EQ(ReadU32(&proportions[4]), 350u);
  EXPECT_EQ(proportions[8], 0);  // unit unknown: a ratio only

  // ReadPng leaves the data empty when it cannot inflate it. Stopping here keeps the loop from
  // indexing past the end.
  ASSERT_EQ(png.inflated.size(), kRawSize);
  for (int y = 0; y < console::kPixelHeight; ++y) {
    // The file's rows are one byte longer than their pixels, so the two offsets drift apart: row 2
    // starts at 2 * 1921 = 3842 here, but at 2 * kPitch in the picture, which has no filter bytes.
    const std::size_t row = static_cast<std::size_t>(y) * (console::kPixelWidth * 3 + 1);
    ASSERT_EQ(png.inflated[row], 0) << "filter of row " << y;
    ASSERT_TRUE(std::equal(
        png.inflated.begin() + static_cast<long>(row) + 1,
        png.inflated.begin() + static_cast<long>(row) + 1 + hosts::pc_display::PcPicture::kPitch,
        picture.Data() + static_cast<std::size_t>(y) * hosts::pc_display::PcPicture::kPitch))
        << "row " << y;
  }
}

TEST(EncodeRgbaPng, HeaderOfColourTypeSixAndRowsOfFourBytes) {
  // Two rows of two pixels: opaque brown, transparent, half-transparent blue, opaque white.
  const std::vector<std::uint8_t> rgba = {0xAA, 0x55, 0x00, 0xFF, 0,    0,    0,    0,
                                          0x00, 0x00, 0xAA, 0x80, 0xFF, 0xFF, 0xFF, 0xFF};
  const PngContents png = ReadPng(EncodeRgbaPng(rgba.data(), 2, 2), 2 * (2 * 4 + 1));
  ASSERT_TRUE(png.signature_ok);
  EXPECT_TRUE(png.crcs_ok);
  EXPECT_EQ(png.order, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  const auto& header = png.chunks.at("IHDR");
  ASSERT_EQ(header.size(), 13u);
  EXPECT_EQ(ReadU32(header.data()), 2u);
  EXPECT_EQ(ReadU32(&header[4]), 2u);
  EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 8, header.end()),
            (std::vector<std::uint8_t>{8, 6, 0, 0, 0}));  // 8-bit RGBA, no interlace
  // The expected data is built by hand: twice a filter byte and 8 bytes of pixels, 18 in all.
  // Comparing whole vectors checks the length as well, and that colours under a zero alpha are
  // kept.
  std::vector<std::uint8_t> rows = {0};                   // filter 0, then the first row
  rows.insert(rows.end(), rgba.begin(), rgba.begin() + 8);
  rows.push_back(0);
  rows.insert(rows.end(), rgba.begin() + 8, rgba.end());
  EXPECT_EQ(png.inflated, rows);
}

TEST(WritePng, WritesTheFileOrSaysWhyNot) {
  // mkstemp writes the chosen name over the X's, so this must be an array that can be changed, not
  // a pointer to a literal.
  char path[] = "/tmp/tarvo-png-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  EXPECT_EQ(WritePng(path, Sample()), "");
  std::ifstream in(path, std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, EncodePng(Sample()));
  std::remove(path);

  // The folder does not exist, so the file cannot be created. Only the path must appear in the
  // message; the rest of its wording is free.
  const std::string why = WritePng("/nonexistent-folder/shot.png", Sample());
  EXPECT_NE(why.find("/nonexistent-folder/shot.png"), std::string::npos) << why;
}

}  // namespace
}  // namespace hosts::window
