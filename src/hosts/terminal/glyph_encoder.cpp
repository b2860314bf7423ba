// SPDX-License-Identifier: MIT
#include "hosts/terminal/glyph_encoder.h"

#include <climits>
#include <cwchar>

#include "console/cp437.h"

namespace console {

GlyphEncoder::GlyphEncoder(bool utf8) : utf8_(utf8) {
  // Without UTF-8 the table keeps the encodings of the locale in force now; a later setlocale
  // changes what Encode returns, but not Pc.
  for (int code = 0; code < 256; ++code) {
    pc_[static_cast<std::size_t>(code)] = Encode(Cp437ToUnicode(static_cast<std::uint8_t>(code)));
  }
}

std::string GlyphEncoder::Encode(char32_t glyph) const {
  if (glyph < 0x80) return std::string(1, static_cast<char>(glyph));
  std::string out;
  if (utf8_) {
    AppendUtf8(out, glyph);
    return out;
  }
  char bytes[MB_LEN_MAX];
  // A fresh state for each glyph, so no shift state carries over from the one before.
  std::mbstate_t state{};
  const std::size_t n = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
  // An encoding of more than four bytes becomes a question mark too.
  if (n > 4) return "?";  // also (size_t)-1: the glyph has no encoding in the locale
  return std::string(bytes, n);
}

}  // namespace console
