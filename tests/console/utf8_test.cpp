// SPDX-License-Identifier: MIT
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace console {
namespace {

using Kind = Utf8Sequence::Kind;

TEST(DecodeUtf8, WellFormedAndBrokenSequences) {
  const struct {
    const char* bytes;
    Kind kind;
    char32_t code;  // of a whole character
    std::size_t length;
  } cases[] = {
      {"a", Kind::kCharacter, U'a', 1},
      {"\x7f", Kind::kCharacter, 0x7F, 1},
      {"\xc2\x80", Kind::kCharacter, 0x80, 2},
      {"\xc3\xa9x", Kind::kCharacter, 0xE9, 2},
      {"\xdf\xbf", Kind::kCharacter, 0x7FF, 2},
      {"\xe0\xa0\x80", Kind::kCharacter, 0x800, 3},
      {"\xe2\x82\xac", Kind::kCharacter, 0x20AC, 3},
      {"\xed\x9f\xbf", Kind::kCharacter, 0xD7FF, 3},
      {"\xee\x80\x80", Kind::kCharacter, 0xE000, 3},
      {"\xef\xbf\xbf", Kind::kCharacter, 0xFFFF, 3},
      {"\xf0\x90\x80\x80", Kind::kCharacter, 0x10000, 4},
      {"\xf0\x9f\x98\x80", Kind::kCharacter, 0x1F600, 4},
      {"\xf4\x8f\xbf\xbf", Kind::kCharacter, 0x10FFFF, 4},
      // Cut off by the end of the text: all that is left.
      {"\xc3", Kind::kIncomplete, 0, 1},
      {"\xe2\x82", Kind::kIncomplete, 0, 2},
      {"\xf0\x9f\x98", Kind::kIncomplete, 0, 3},
      // Bytes that start nothing: a continuation byte, the leads of overlong two-byte forms,
      // leads beyond U+10FFFF.
      {"\x80", Kind::kInvalid, 0, 1},
      {"\xbf", Kind::kInvalid, 0, 1},
      {"\xc0\xaf", Kind::kInvalid, 0, 1},
      {"\xc1\xbf", Kind::kInvalid, 0, 1},
      {"\xf5\x80\x80\x80", Kind::kInvalid, 0, 1},
      {"\xff", Kind::kInvalid, 0, 1},
      // Overlong forms, surrogates, beyond U+10FFFF: the lead alone is dropped.
      {"\xe0\x80\xaf", Kind::kInvalid, 0, 1},
      {"\xe0\x9f\xbf", Kind::kInvalid, 0, 1},
      {"\xed\xa0\x80", Kind::kInvalid, 0, 1},
      {"\xed\xbf\xbf", Kind::kInvalid, 0, 1},
      {"\xf0\x8f\xbf\xbf", Kind::kInvalid, 0, 1},
      {"\xf4\x90\x80\x80", Kind::kInvalid, 0, 1},
      // Broken off by a byte that is no continuation: that byte starts afresh.
      {"\xc3"
       "a",
       Kind::kInvalid, 0, 1},
      {"\xe2\x82x", Kind::kInvalid, 0, 2},
      {"\xf0\x9f\x98\xc3\xa9", Kind::kInvalid, 0, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const Utf8Sequence sequence = DecodeUtf8(c.bytes, 0);
    EXPECT_EQ(sequence.kind, c.kind);
    EXPECT_EQ(sequence.length, c.length);
    if (c.kind == Kind::kCharacter) {
      EXPECT_EQ(sequence.code, c.code);
    }
  }
}

TEST(DecodeUtf8, DecodesAtTheGivenPlace) {
  const std::string text = "x\xc3\xa9";
  const Utf8Sequence sequence = DecodeUtf8(text, 1);
  EXPECT_EQ(sequence.kind, Kind::kCharacter);
  EXPECT_EQ(sequence.code, 0xE9U);
  EXPECT_EQ(sequence.length, 2U);
}

TEST(ForEachUtf8Character, WholeCharactersInOrderAndNothingElse) {
  const struct {
    const char* bytes;
    std::u32string expected;
  } cases[] = {
      {"", U""},
      {"ab", U"ab"},
      {"\xc3\xa4\xe2\x94\x80!", U"\u00e4\u2500!"},
      {"\x80"
       "a\xff"
       "b",
       U"ab"},
      {"a\xe2\x82"
       "b",
       U"ab"},              // the byte that broke the sequence is kept
      {"a\xe2\x82", U"a"},  // cut off at the end
      {"\xed\xa0\x80"
       "c",
       U"c"},
  };
  for (const auto& c : cases) {
    std::u32string got;
    ForEachUtf8Character(c.bytes, [&](char32_t ch) { got += ch; });
    EXPECT_EQ(got, c.expected) << testing::PrintToString(std::string(c.bytes));
  }
}

}  // namespace
}  // namespace console
