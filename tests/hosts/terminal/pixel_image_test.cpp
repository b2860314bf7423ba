// SPDX-License-Identifier: MIT
#include "hosts/terminal/pixel_image.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <random>
#include <string>

#include "console/vocabulary.h"
#include "hosts/pc_display/pc_palette.h"
#include "hosts/terminal/terminal_options.h"
#include "support/random_text.h"

namespace console {
namespace {

using test_support::Between;

TEST(PixelImage, ThePictureStandsAt43CentredAsLargeAsFits) {
  EXPECT_EQ(FitPixels(640, 480), (PixelFit{0, 0, 640, 480}));
  // The height is the limit here: 700 * 4 / 3 gives 933 whole pixels, and half of the remaining
  // 347 is 173. In the next case the width is: 800 * 3 / 4 is 600, leaving 200 above and below.
  EXPECT_EQ(FitPixels(1280, 700), (PixelFit{173, 0, 933, 700}));
  EXPECT_EQ(FitPixels(800, 1000), (PixelFit{0, 200, 800, 600}));
}

// Every PC pixel becomes a uniform block, the blocks in the PC's order, color 0 around.
TEST(PixelImage, EveryPcPixelIsAUniformBlock) {
  GraphicsScreen screen;
  std::mt19937 random(7);
  for (int i = 0; i < 200; ++i) {
    const int x = Between(random, 0, 639), y = Between(random, 0, 349);
    // Boxes of one pixel. Color 0 is not drawn, so a colored pixel cannot be mistaken for the
    // surround.
    screen.DrawBox(x, y, x, y, Between(random, 1, 15), std::nullopt, true);
  }
  // Neither side is a whole multiple of 640 x 350, so the blocks differ in size: one or two pixels
  // wide, two or three high. The region leaves margins on all four sides.
  const PixelFit fit{10, 4, 1000, 750};
  const IndexedImage image = ScaleRegion(screen, fit, 0, 0, 1020, 760);
  for (int y = 0; y < 760; ++y) {
    for (int x = 0; x < 1020; ++x) {
      const bool inside = x >= 10 && x < 1010 && y >= 4 && y < 754;
      // Integer division maps the fit back to PC pixels: x = 1009 gives 999 * 640 / 1000 = 639,
      // the last column, and y = 753 gives 749 * 350 / 750 = 349, the last row.
      const int expected = inside ? screen.At((x - 10) * 640 / 1000, (y - 4) * 350 / 750) : 0;
      ASSERT_EQ(image.At(x, y), expected) << x << "," << y;
    }
  }
  // A part of it is the same pixels.
  const IndexedImage part = ScaleRegion(screen, fit, 300, 200, 64, 48);
  // Coordinates in the part count from its own corner, while the fit stays relative to the whole
  // area. Hence the shift by 300 and 200.
  for (int y = 0; y < 48; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(part.At(x, y), image.At(300 + x, 200 + y));
  }
}

// The sixels as a terminal reads them back: each band of six rows, color by color.
IndexedImage DecodeSixel(const std::string& sixel, int width, int height) {
  // 0xFF is no palette index, so a pixel that the sixels never paint stays different from the
  // original.
  IndexedImage image{width, height,
                     std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0xFF)};
  std::size_t i = sixel.find('q') + 1;
  int x = 0, band = 0, color = 0;
  while (i < sixel.size() && sixel[i] != '\x1b') {
    const char c = sixel[i];
    if (c == '"') {  // raster attributes
      while (i < sixel.size() && (sixel[i] == '"' || sixel[i] == ';' || isdigit(sixel[i]))) ++i;
      continue;
    }
    // A number alone selects the color for the data after it. Followed by a semicolon, as in
    // #6;2;67;33;0, it is a definition, which is skipped and leaves the selected color as it was.
    if (c == '#') {
      ++i;
      int n = 0;
      while (isdigit(sixel[i])) n = n * 10 + (sixel[i++] - '0');
      if (sixel[i] == ';') {  // a color definition
        while (sixel[i] == ';' || isdigit(sixel[i])) ++i;
      } else {
        color = n;
      }
      continue;
    }
    int repeat = 1;
    if (c == '!') {
      ++i;
      repeat = 0;
      while (isdigit(sixel[i])) repeat = repeat * 10 + (sixel[i++] - '0');
    }
    const char d = sixel[i++];
    // A dollar sign goes back to the left edge of the same band, so another color can be laid over
    // it. A minus sign starts the next band, six rows down.
    if (d == '$') {
      x = 0;
    } else if (d == '-') {
      x = 0;
      band += 6;
    } else {
      // Six bits, the lowest for the top row: '~' gives 63, all six rows, '?' gives 0, which just
      // moves on, and 'A' gives 2, the second row.
      const int bits = d - '?';
      for (int k = 0; k < repeat; ++k, ++x) {
        for (int b = 0; b < 6; ++b) {
          // The last band may reach below the picture: with 41 rows it starts at row 36 and has
          // five rows left.
          if ((bits >> b & 1) != 0 && band + b < height && x < width) {
            image.pixels[static_cast<std::size_t>((band + b) * width + x)] =
                static_cast<std::uint8_t>(color);
          }
        }
      }
    }
  }
  return image;
}

TEST(PixelImage, SixelsGiveBackEveryPixelInThePcsColors) {
  std::mt19937 random(3);
  IndexedImage image{97, 41, std::vector<std::uint8_t>(97 * 41)};
  // About three quarters of the pixels are brown, which gives runs worth repeating as well as
  // single pixels between them.
  for (auto& p : image.pixels)
    p = static_cast<std::uint8_t>(Between(random, 0, 3) == 0 ? Between(random, 0, 15) : 6);
  const std::string sixel = EncodeSixel(image);
  EXPECT_EQ(sixel.rfind("\x1bP", 0), 0U);
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  // 170 of 255 rounds to 67 percent and 85 to 33.
  EXPECT_NE(sixel.find("#6;2;67;33;0"), std::string::npos);  // brown, in percent
  const IndexedImage back = DecodeSixel(sixel, 97, 41);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(PixelImage, KittyPicturesAreTheirPixelsCompressedInChunks) {
  IndexedImage image{300, 200, std::vector<std::uint8_t>(300 * 200)};
  std::mt19937 random(5);
  // Random colors compress badly: 60000 pixels of 16 colors hold about 30000 bytes of information,
  // far beyond one chunk of 4096.
  for (auto& p : image.pixels) p = static_cast<std::uint8_t>(Between(random, 0, 15));
  const std::string kitty = EncodeKitty(image, "a=T,i=1");
  ASSERT_EQ(kitty.rfind("\x1b_Ga=T,i=1,f=24,o=z,s=300,v=200,m=1;", 0), 0U);
  std::string data;
  std::size_t at = 0;
  int chunks = 0;
  while (at < kitty.size()) {
    const std::size_t semicolon = kitty.find(';', at);
    const std::size_t end = kitty.find("\x1b\\", semicolon);
    const std::string chunk = kitty.substr(semicolon + 1, end - semicolon - 1);
    EXPECT_LE(chunk.size(), 4096U);
    data += chunk;
    // Looks at the three characters before the semicolon, so m must stay the last key of a chunk's
    // header. The mark m=0 has to stand on the final chunk and on no earlier one.
    const bool last = kitty.compare(semicolon - 3, 3, "m=0") == 0;
    at = end + 2;
    ++chunks;
    EXPECT_EQ(last, at >= kitty.size());
  }
  EXPECT_GT(chunks, 1);
  // Decode base64, then inflate: the PC's colors of every pixel.
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> packed;
  for (std::size_t i = 0; i + 3 < data.size(); i += 4) {
    std::uint32_t v = 0;
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = data[i + static_cast<std::size_t>(k)];
      // Four digits of six bits make 24 bits, or three bytes. Padding counts as zero bits, and
      // each '=' means one byte fewer: with two of them just the top byte is kept.
      v = v << 6 | (c == '=' ? 0 : static_cast<std::uint32_t>(kDigits.find(c)));
      pad += c == '=';
    }
    packed.push_back(static_cast<std::uint8_t>(v >> 16));
    if (pad < 2) packed.push_back(static_cast<std::uint8_t>(v >> 8));
    if (pad < 1) packed.push_back(static_cast<std::uint8_t>(v));
  }
  std::vector<std::uint8_t> rgb(300 * 200 * 3);
  // Holds the room available before the call and the length written after it. Checking it against
  // 180000 catches data that is too short.
  uLongf size = rgb.size();
  ASSERT_EQ(uncompress(rgb.data(), &size, packed.data(), packed.size()), Z_OK);
  ASSERT_EQ(size, rgb.size());
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const Rgb& c = kPcPalette[image.pixels[i]];
    ASSERT_EQ(rgb[i * 3], c.r);
    ASSERT_EQ(rgb[i * 3 + 1], c.g);
    ASSERT_EQ(rgb[i * 3 + 2], c.b);
  }
}

TEST(TerminalOptions, TheGraphicsModeIsChosenOnTheCommandLine) {
  // The result has three forms: no value for an option that is not the terminal's, an empty string
  // for one accepted, and a text for a complaint. After a complaint the mode is still auto.
  struct Case {
    std::vector<std::string> args;
    std::string mode;
    bool complaint;
  };
  const Case cases[] = {
      {{"--graphics=kitty"}, "kitty", false},     {{"--graphics", "sixel"}, "sixel", false},
      {{"--graphics=symbols"}, "symbols", false}, {{"--graphics=auto"}, "auto", false},
      {{"--graphics=png"}, "auto", true},         {{"--graphics"}, "auto", true},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"tarvo"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    argv.reserve(args.size());
    // These pointers lead into the strings of args, which must not grow or change from here on.
    for (auto& a : args) argv.push_back(a.data());
    TerminalOptions options;
    int index = 1;
    const auto taken =
        TakeTerminalOption(static_cast<int>(argv.size()), argv.data(), index, options);
    ASSERT_TRUE(taken);
    EXPECT_EQ(!taken->empty(), c.complaint) << *taken;
    EXPECT_EQ(options.graphics, c.mode);
  }
  std::vector<std::string> other = {"tarvo", "--mute"};
  std::vector<char*> argv = {other[0].data(), other[1].data()};
  TerminalOptions options;
  int index = 1;
  // An option of another part of the program is declined without a complaint, so the caller can
  // still handle it.
  EXPECT_FALSE(TakeTerminalOption(2, argv.data(), index, options));
}

}  // namespace
}  // namespace console
