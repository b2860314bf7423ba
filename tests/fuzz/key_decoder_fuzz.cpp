// The terminal key decoder with arbitrary key codes, capability names and characters: every
// key it hands the game is a PC key text, one character code or 0 and a scan code.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "console/cp437.h"
#include "hosts/terminal/key_decoder.h"
#include "console/key_text.h"
#include "fuzz_support.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace {

void ExpectKeyText(const std::optional<console::KeyText>& key) {
  if (!key) return;
  fuzz::Expect(key->size() == 1 || key->size() == 2, "a key text of neither one nor two bytes");
  if (key->size() == 1) fuzz::Expect((*key)[0] != '\0', "a one-byte key text of code 0");
  if (key->size() == 2) {
    fuzz::Expect((*key)[0] == '\0' && (*key)[1] != '\0', "a two-byte key text without a scan");
  }
}

void KeyCode(FuzzedDataProvider& in) {
  // Mostly codes around the library's own range, where the tables are.
  const int code =
      in.ConsumeBool() ? in.ConsumeIntegralInRange(0, KEY_MAX + 256) : in.ConsumeIntegral<int>();
  const std::string name = in.ConsumeRandomLengthString(8);
  const std::optional<console::KeyText> key = console::DecodeKeyCode(code, name);
  ExpectKeyText(key);
  for (int n = 1; n <= 12; ++n) {
    if (code == KEY_F(n)) fuzz::Expect(key == console::FunctionKey(n), "F1-F12 decoded wrongly");
  }
}

void Character(FuzzedDataProvider& in) {
  const auto ch = static_cast<char32_t>(in.ConsumeBool() ? in.ConsumeIntegralInRange(0, 0xFFFF)
                                                         : in.ConsumeIntegral<std::uint32_t>());
  const std::optional<console::KeyText> key = console::DecodeCharacter(ch);
  ExpectKeyText(key);
  if (ch == 0) {
    fuzz::Expect(key == console::ScanKey(console::scan::kCtrlAt), "NUL is not Ctrl+2");
  } else if (ch == 127) {
    fuzz::Expect(key == console::CharKey(8), "DEL is not Backspace");
  } else if (ch < 127) {
    fuzz::Expect(key == console::CharKey(static_cast<int>(ch)), "ASCII not kept");
  } else {
    // A glyph of the PC character set is its code; a character the PC lacks is dropped or,
    // for a few look-alikes, one of the PC's glyphs.
    std::optional<int> glyph_code;
    for (int code = 1; code < 256; ++code) {
      if (console::Cp437ToUnicode(static_cast<std::uint8_t>(code)) == ch) glyph_code = code;
    }
    if (glyph_code) {
      fuzz::Expect(key == console::CharKey(*glyph_code), "a PC glyph not typed as its code");
    } else if (key) {
      fuzz::Expect(key->size() == 1, "a typed character as a two-byte key");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  while (in.remaining_bytes() > 0) {
    if (in.ConsumeBool()) {
      KeyCode(in);
    } else {
      Character(in);
    }
  }
  return 0;
}
