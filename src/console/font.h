// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>

namespace console {

inline constexpr int kGlyphRows = 14;

// One 8 x 14 glyph: a byte per pixel row, top row first, the most significant bit the
// leftmost pixel.
using GlyphRows = std::array<std::uint8_t, kGlyphRows>;

// The glyph of a PC character code (code page 437) in the display's 8 x 14 font, the one the
// graphics screen writes text in. The glyphs are taken from a console font at build time
// through its Unicode table, so the game needs no font file when it runs. Where the font lacks
// a character it may have a close stand-in (plain triangles for the pointers of codes 16 and
// 17, the not sign mirrored for code 169); a code with neither shows as a hollow box (pixel
// rows 2 to 11, columns 1 to 6, counted from 0).
const GlyphRows& Glyph(std::uint8_t code);

// Whether the font had the code's character or its stand-in (false: the hollow box).
bool InFont(std::uint8_t code);

}  // namespace console
