// SPDX-License-Identifier: MIT
// Turns an 8 x 14 console font (PSF 1 or 2, optionally gzip-compressed) into the C++ source of
// the game's font table: for each of the 256 codes of the PC character set, the glyph that the
// font's Unicode table gives for the code's character. Run by the build:
//
//   make_font <font.psf.gz> <out.cpp>
//
// A character the font lacks, and has no close stand-in for, gets the hollow box that
// console/font.h describes; the program names those codes on stderr and in the generated file.
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace {

constexpr int kRows = 14;
constexpr int kWidth = 8;
using Rows = std::array<std::uint8_t, kRows>;

constexpr Rows kHollowBox = {0,    0,    0x7E, 0x42, 0x42, 0x42, 0x42,
                             0x42, 0x42, 0x42, 0x42, 0x7E, 0,    0};

std::vector<std::uint8_t> ReadCompressedOrPlain(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");  // reads plain files as they are, too
  if (file == nullptr) throw std::runtime_error("cannot open " + path);
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 65536> chunk{};
  for (;;) {
    const int got = gzread(file, chunk.data(), static_cast<unsigned>(chunk.size()));
    if (got < 0) {
      gzclose(file);
      throw std::runtime_error("cannot read " + path);
    }
    if (got == 0) break;
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  }
  gzclose(file);
  return bytes;
}

struct Font {
  std::vector<Rows> glyphs;
  std::map<char32_t, std::size_t> glyph_of;  // code point -> first glyph that names it
};

std::uint32_t Word32(const std::vector<std::uint8_t>& b, std::size_t at) {
  if (at + 4 > b.size()) throw std::runtime_error("font header cut short");
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
         (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

void ReadGlyphs(const std::vector<std::uint8_t>& b, std::size_t at, std::size_t count, Font& font) {
  if (at + count * kRows > b.size()) throw std::runtime_error("font glyphs cut short");
  for (std::size_t g = 0; g < count; ++g) {
    Rows rows{};
    for (int r = 0; r < kRows; ++r) rows[r] = b[at + g * kRows + r];
    font.glyphs.push_back(rows);
  }
}

void Name(Font& font, char32_t ch, std::size_t glyph) { font.glyph_of.emplace(ch, glyph); }

// PSF 1: 2-byte magic, mode, height; 256 or 512 glyphs; a table of 16-bit code points per
// glyph, 0xFFFE starting sequences (skipped), 0xFFFF ending the glyph's entry.
Font ReadPsf1(const std::vector<std::uint8_t>& b) {
  if (b.size() < 4 || b[3] != kRows) throw std::runtime_error("not an 8 x 14 font");
  const std::size_t count = (b[2] & 1) ? 512 : 256;
  Font font;
  ReadGlyphs(b, 4, count, font);
  if (!(b[2] & 2)) throw std::runtime_error("the font has no Unicode table");
  std::size_t at = 4 + count * kRows;
  for (std::size_t g = 0; g < count && at + 1 < b.size(); ++g) {
    bool in_sequence = false;
    for (; at + 1 < b.size(); at += 2) {
      const unsigned value = b[at] | (b[at + 1] << 8);
      if (value == 0xFFFF) break;
      if (value == 0xFFFE) in_sequence = true;
      if (!in_sequence) Name(font, value, g);
    }
    at += 2;
  }
  return font;
}

// PSF 2: 32-byte header; a UTF-8 table per glyph, 0xFE starting sequences, 0xFF ending it.
Font ReadPsf2(const std::vector<std::uint8_t>& b) {
  const std::uint32_t header = Word32(b, 8), flags = Word32(b, 12), count = Word32(b, 16);
  const std::uint32_t size = Word32(b, 20), height = Word32(b, 24), width = Word32(b, 28);
  if (height != kRows || width != kWidth || size != kRows) {
    throw std::runtime_error("not an 8 x 14 font");
  }
  if (!(flags & 1)) throw std::runtime_error("the font has no Unicode table");
  Font font;
  ReadGlyphs(b, header, count, font);
  std::size_t at = header + static_cast<std::size_t>(count) * kRows;
  for (std::size_t g = 0; g < count && at < b.size(); ++g) {
    bool in_sequence = false;
    while (at < b.size() && b[at] != 0xFF) {
      if (b[at] == 0xFE) {
        in_sequence = true;
        ++at;
        continue;
      }
      const std::uint8_t lead = b[at];
      const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
      char32_t ch = extra == 0 ? lead : (lead & (0x3F >> extra));
      for (int i = 1; i <= extra && at + i < b.size(); ++i) ch = (ch << 6) | (b[at + i] & 0x3F);
      if (!in_sequence) Name(font, ch, g);
      at += 1 + extra;
    }
    ++at;
  }
  return font;
}

Font ReadFont(const std::vector<std::uint8_t>& b) {
  if (b.size() >= 4 && b[0] == 0x36 && b[1] == 0x04) return ReadPsf1(b);
  if (b.size() >= 32 && b[0] == 0x72 && b[1] == 0xB5 && b[2] == 0x4A && b[3] == 0x86) {
    return ReadPsf2(b);
  }
  throw std::runtime_error("not a PSF font");
}

std::string Hex(unsigned value, int digits) {
  std::array<char, 16> text{};
  std::snprintf(text.data(), text.size(), "%0*X", digits, value);
  return text.data();
}

// The font's glyph for a character, or for a close stand-in where the font has that instead:
// the pointers of codes 16 and 17 as the plain triangles, the reversed not sign of code 169
// as the not sign mirrored.
std::optional<Rows> GlyphFor(const Font& font, char32_t ch) {
  const auto glyph = [&font](char32_t c) -> std::optional<Rows> {
    const auto found = font.glyph_of.find(c);
    if (found == font.glyph_of.end()) return std::nullopt;
    return font.glyphs[found->second];
  };
  if (auto rows = glyph(ch)) return rows;
  if (ch == U'\u25BA') return glyph(U'\u25B6');
  if (ch == U'\u25C4') return glyph(U'\u25C0');
  if (ch == U'\u2310') {
    auto rows = glyph(U'\u00AC');
    if (rows) {
      for (auto& row : *rows) {
        int mirrored = 0;
        for (int bit = 0; bit < kWidth; ++bit) mirrored |= ((row >> bit) & 1) << (kWidth - 1 - bit);
        row = static_cast<std::uint8_t>(mirrored);
      }
    }
    return rows;
  }
  return std::nullopt;
}

std::string Source(const Font& font, const std::string& font_path) {
  std::string glyphs, known, missing;
  for (int code = 0; code < 256; ++code) {
    const char32_t ch = console::Cp437ToUnicode(static_cast<std::uint8_t>(code));
    const std::optional<Rows> found = GlyphFor(font, ch);
    const bool in_font = found.has_value();
    const Rows& rows = in_font ? *found : kHollowBox;
    glyphs += "    {";
    for (int r = 0; r < kRows; ++r) glyphs += (r ? ", 0x" : "0x") + Hex(rows[r], 2);
    glyphs += "},  // " + std::to_string(code) + " U+" + Hex(static_cast<unsigned>(ch), 4) + "\n";
    known += in_font ? "1" : "0";
    if (!in_font) missing += " " + std::to_string(code);
  }
  if (missing.empty()) missing = " none";
  return "// Generated at build time by tools/font_generator from " + font_path +
         ". Do not edit.\n"
         "// Codes the font lacks (shown as the hollow box):" +
         missing +
         "\n"
         "#include <bitset>\n\n"
         "#include \"console/font.h\"\n\n"
         "namespace console {\n"
         "namespace {\n\n"
         "constexpr std::array<GlyphRows, 256> kGlyphs = {{\n" +
         glyphs +
         "}};\n\n"
         "// Bit n (from the right) tells whether code n came from the font.\n"
         "const std::bitset<256> kInFont(\"" +
         std::string(known.rbegin(), known.rend()) +
         "\");\n\n"
         "}  // namespace\n\n"
         "const GlyphRows& Glyph(std::uint8_t code) { return kGlyphs[code]; }\n\n"
         "bool InFont(std::uint8_t code) { return kInFont[code]; }\n\n"
         "}  // namespace console\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_font <font.psf[.gz]> <out.cpp>\n");
    return 2;
  }
  try {
    const Font font = ReadFont(ReadCompressedOrPlain(argv[1]));
    const std::string source = Source(font, argv[1]);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << source;
    if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    for (int code = 0; code < 256; ++code) {
      const char32_t ch = console::Cp437ToUnicode(static_cast<std::uint8_t>(code));
      if (!GlyphFor(font, ch)) {
        std::fprintf(stderr, "make_font: %s lacks code %d (U+%04X); it shows as a hollow box\n",
                     argv[1], code, static_cast<unsigned>(ch));
      }
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "make_font: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
