// SPDX-License-Identifier: MIT
#include "console/utf8.h"

namespace console {

// Decodes one UTF-8 sequence: the lead byte fixes how many bytes follow and the second byte's
// range, then each following byte adds six bits. E2 82 AC starts with 2, becomes 0x82, then
// 0x20AC.
Utf8Sequence DecodeUtf8(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return {Utf8Sequence::Kind::kCharacter, lead, 1};
  std::size_t more = 0;
  char32_t value = 0;
  unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    more = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    more = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // shorter forms are overlong
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    more = 3;
    value = lead & 0x07;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    // Continuation bytes, C0 and C1 (only overlong forms) and F5 upwards start no character.
    return {Utf8Sequence::Kind::kInvalid, 0, 1};
  }
  for (std::size_t k = 1; k <= more; ++k) {
    if (at + k >= text.size()) return {Utf8Sequence::Kind::kIncomplete, 0, k};
    const unsigned char next = byte(at + k);
    const bool fits = k == 1 ? (next >= low && next <= high) : (next >= 0x80 && next <= 0xBF);
    // The misfit byte is not counted: E2 41 gives length 1, so the next call reads 41 as a
    // character.
    if (!fits) return {Utf8Sequence::Kind::kInvalid, 0, k};
    value = value << 6 | (next & 0x3F);
  }
  return {Utf8Sequence::Kind::kCharacter, value, more + 1};
}

}  // namespace console
