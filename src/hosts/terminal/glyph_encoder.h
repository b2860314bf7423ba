// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>

namespace hosts::terminal {

// Glyphs encoded for the terminal in the player's character set: UTF-8, or the locale's own
// set, where a glyph it lacks is a question mark.
class GlyphEncoder {
 public:
  // `utf8`: the terminal takes UTF-8; else the current locale's character set is used.
  explicit GlyphEncoder(bool utf8);
  // The glyph of PC character code 0-255 (code page 437).
  const std::string& Pc(unsigned char code) const { return pc_[code]; }
  // Any glyph.
  std::string Encode(char32_t glyph) const;

 private:
  bool utf8_;
  std::array<std::string, 256> pc_;
};

}  // namespace hosts::terminal
