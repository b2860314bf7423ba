// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace console {

// The glyph of a PC character code (code page 437) as a Unicode code point: the graphic
// glyphs for 1-31 and 127 as the PC shows them on the text screen, a blank for 0 and a
// no-break blank for 255.
char32_t Cp437ToUnicode(std::uint8_t code);

// The same glyph encoded as UTF-8 (one to three bytes).
std::string Cp437ToUtf8(std::uint8_t code);

// The PC character code for a typed Unicode character, or none when the PC character set
// lacks it. Code points 0-127 are the PC's own lower half and map to themselves; the graphic
// glyphs of 1-31 and 127 map back to their codes, and a few look-alikes (Greek beta for the
// sharp s, micro sign and Greek mu, ohm sign and omega) map to the PC's one character.
std::optional<std::uint8_t> UnicodeToCp437(char32_t ch);

// Appends a code point to a UTF-8 text.
void AppendUtf8(std::string& out, char32_t ch);

}  // namespace console
