// SPDX-License-Identifier: MIT
#include "console/cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace console {
namespace {

// Code page 437 in the order of its codes; 0 and 255 show as blanks.
// clang-format off
constexpr std::array<char16_t, 256> kGlyphs = {
    // 0-31: the glyphs the text screen shows for the control codes.
    u' ', u'☺', u'☻', u'♥', u'♦', u'♣', u'♠', u'•', u'◘', u'○', u'◙', u'♂', u'♀', u'♪', u'♫', u'☼',
    u'►', u'◄', u'↕', u'‼', u'¶', u'§', u'▬', u'↨', u'↑', u'↓', u'→', u'←', u'∟', u'↔', u'▲', u'▼',
    // 32-127: ASCII, with the house glyph for 127.
    u' ', u'!', u'"', u'#', u'$', u'%', u'&', u'\'', u'(', u')', u'*', u'+', u',', u'-', u'.', u'/',
    u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u':', u';', u'<', u'=', u'>', u'?',
    u'@', u'A', u'B', u'C', u'D', u'E', u'F', u'G', u'H', u'I', u'J', u'K', u'L', u'M', u'N', u'O',
    u'P', u'Q', u'R', u'S', u'T', u'U', u'V', u'W', u'X', u'Y', u'Z', u'[', u'\\', u']', u'^', u'_',
    u'`', u'a', u'b', u'c', u'd', u'e', u'f', u'g', u'h', u'i', u'j', u'k', u'l', u'm', u'n', u'o',
    u'p', u'q', u'r', u's', u't', u'u', u'v', u'w', u'x', u'y', u'z', u'{', u'|', u'}', u'~', u'⌂',
    // 128-175: accented letters, currency, punctuation.
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    // 176-223: shades, box drawing, blocks.
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    // 224-255: Greek letters and mathematics; 255 is a no-break blank.
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};
// clang-format on

// Characters typed on a modern keyboard that the PC shows with one of its own glyphs.
constexpr std::array<std::pair<char16_t, std::uint8_t>, 6> kLookAlikes = {{
    {u'\u03B2', 225},  // Greek beta: the PC's sharp s doubles as beta
    {u'\u03BC', 230},  // Greek mu: the PC has the micro sign
    {u'\u2126', 234},  // ohm sign: omega
    {u'\u2211', 228},  // n-ary sum: capital sigma
    {u'\u2208', 238},  // element of: epsilon
    {u'\u03D5', 237},  // phi symbol
}};

using ReverseEntry = std::pair<char16_t, std::uint8_t>;

// Every glyph above 127 with its code, sorted by code point for a binary search.
const std::array<ReverseEntry, 128 + 33 + kLookAlikes.size()>& ReverseTable() {
  static const auto table = [] {
    std::array<ReverseEntry, 128 + 33 + kLookAlikes.size()> t{};
    std::size_t n = 0;
    for (int code = 1; code < 256; ++code) {
      if (code >= 32 && code < 127) continue;  // ASCII maps to itself
      t[n++] = {kGlyphs[static_cast<std::size_t>(code)], static_cast<std::uint8_t>(code)};
    }
    for (const auto& alike : kLookAlikes) t[n++] = alike;
    std::sort(t.begin(), t.end());
    return t;
  }();
  return table;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

std::string Cp437ToUtf8(std::uint8_t code) {
  std::string out;
  AppendUtf8(out, Cp437ToUnicode(code));
  return out;
}

std::optional<std::uint8_t> UnicodeToCp437(char32_t ch) {
  if (ch < 128) return static_cast<std::uint8_t>(ch);
  if (ch > 0xFFFF) return std::nullopt;
  const auto& table = ReverseTable();
  const auto key = static_cast<char16_t>(ch);
  const auto it = std::lower_bound(table.begin(), table.end(), key,
                                   [](const ReverseEntry& e, char16_t k) { return e.first < k; });
  if (it == table.end() || it->first != key) return std::nullopt;
  return it->second;
}

void AppendUtf8(std::string& out, char32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

}  // namespace console
