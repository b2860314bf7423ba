// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string_view>

namespace console {

// What the bytes at one place of a UTF-8 text hold.
struct Utf8Sequence {
  enum class Kind {
    kCharacter,   // a whole character: `code` is its code point
    kIncomplete,  // the start of a character that the text ends inside of
    kInvalid,     // no character: a byte that starts none, an overlong form, a surrogate
  };
  Kind kind = Kind::kInvalid;
  char32_t code = 0;
  // The bytes it covers: the character's; for an incomplete one, all that is left; for an
  // invalid one, the lead byte and the continuation bytes that still fitted it, so the byte
  // that broke the sequence starts afresh.
  std::size_t length = 1;
};

// The sequence at `at` (less than the text's size), as the Unicode standard's well-formed
// UTF-8 defines it: no overlong forms, no surrogates, nothing beyond U+10FFFF.
Utf8Sequence DecodeUtf8(std::string_view text, std::size_t at);

// Calls `on_character` with the code point of every whole character of a text, in order;
// invalid sequences and an incomplete one at the end are left out.
template <typename OnCharacter>
void ForEachUtf8Character(std::string_view text, OnCharacter on_character) {
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Sequence sequence = DecodeUtf8(text, at);
    if (sequence.kind == Utf8Sequence::Kind::kCharacter) on_character(sequence.code);
    at += sequence.length;
  }
}

}  // namespace console
