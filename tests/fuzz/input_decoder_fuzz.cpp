// SPDX-License-Identifier: MIT
// The terminal's input decoder with arbitrary bytes arriving at arbitrary moments: every key it
// hands the game is a PC key text (one character code other than 0, or 0 and a scan code), and
// how the bytes were split between reads that arrived at the same moment changes nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz_support.h"
#include "hosts/terminal/input_decoder.h"

namespace {

using console::KeyText;
using console::Nanos;
using hosts::terminal::InputDecoder;
using hosts::terminal::InputEvent;

void ExpectKeyText(const KeyText& key) {
  fuzz::Expect(key.size() == 1 || key.size() == 2, "a key text of neither one nor two bytes");
  if (key.size() == 1) fuzz::Expect(key[0] != '\0', "a one-byte key text of code 0");
  if (key.size() == 2) {
    fuzz::Expect(key[0] == '\0' && key[1] != '\0', "a two-byte key text without a scan code");
  }
}

// All the events of the bytes, fed in pieces of the given sizes at one moment, then decided
// after every wait has passed.
std::vector<InputEvent> Decode(std::string_view bytes, std::size_t piece) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    decoder.Feed(bytes.substr(at, piece), Nanos(0));
    decoder.Take(Nanos(0), events);
  }
  decoder.Take(InputDecoder::kStringWait * 2, events);
  decoder.Take(InputDecoder::kStringWait * 4, events);
  return events;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::vector<InputEvent> whole = Decode(bytes, bytes.size() + 1);
  for (const InputEvent& event : whole) {
    if (const auto* key = std::get_if<KeyText>(&event)) ExpectKeyText(*key);
  }
  fuzz::Expect(Decode(bytes, 1) == whole, "byte by byte at the same moment decodes otherwise");
  fuzz::Expect(Decode(bytes, 3) == whole, "three bytes a read at the same moment decode otherwise");

  // Arriving slowly, a byte every 30 ms, the bytes still give only key texts and replies.
  InputDecoder decoder;
  std::vector<InputEvent> slow;
  Nanos now{0};
  for (const char byte : bytes) {
    decoder.Feed(std::string_view(&byte, 1), now);
    now += std::chrono::milliseconds(30);
    decoder.Take(now, slow);
  }
  decoder.Take(now + InputDecoder::kStringWait, slow);
  fuzz::Expect(!decoder.Deadline(), "bytes left undecided after every wait");
  for (const InputEvent& event : slow) {
    if (const auto* key = std::get_if<KeyText>(&event)) ExpectKeyText(*key);
  }
  return 0;
}
