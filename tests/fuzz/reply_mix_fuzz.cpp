// SPDX-License-Identifier: MIT
// The terminal's input decoder with the terminal's replies mixed into typed keys, each at its
// own pace: replies on a slow line (up to 8 ms a byte), in seven- and eight-bit forms, huge,
// odd or broken off, keys at the pace a terminal sends them, with any gap between the two. No
// reply byte ever becomes a key: the keys decided are exactly the keys typed, in their order.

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
using std::chrono::milliseconds;

// Keys as terminals send them; no lone Esc and no Alt with a sequence's introducer, whose
// meaning depends on what follows.
const std::string_view kKeys[] = {
    "A",         "b",     "7",        " ",        "\r",         "\x1b[A",        "\x1bOP",
    "\x1b[1;5D", "\x1bx", "\x1b[15~", "\xc3\xa9", "\x1b[99;5u", "\x1b[27;5;97~", "\t",
};

// Replies whole; each is followed by anything at once.
const std::string kReplies[] = {
    "\x1b[?62;22c",
    "\x1b[?1u",
    "\x1b[?1036;2$y",
    "\x1b[4;700;1280t",
    "\x1b[6;28;16t",
    "\x1b[?2;0;1280;700S",
    "\x1bP1$r0;38:2::170:85:0m\x1b\\",
    "\x1bP0+r5463\x1b\\",
    "\x1b_Gi=31;OK\x1b\\",
    "\x1b]11;rgb:0000/0000/0000\x07",
    "\x9b?62;22c",
    "\x90"
    "1$r0m\x9c",
    "\x9fGi=31;OK\x9c",
    "\x9d"
    "0;title\x9c",
    "\x1b[4;-5;-5t",
    "\x1b[12;40R",
    "\x1b[>1;2c",
    "\x1bP" + std::string(5000, '0') + "\x1b\\",
    "\x90" + std::string(4500, 'x') + "\x9c",
    "\x1b]" + std::string(4200, 'y') + "\x07",
    "\x1b[" + std::string(300, '1') + "m",
};

// Replies broken off: a key typed after them comes only once the line has been quiet for a
// reply byte's wait.
const std::string_view kPartialReplies[] = {"\x1b[?62;", "\x1bP1$r0", "\x9b?62",
                                            "\x90"
                                            "1$"};

// The input's bytes, one at a time; zero once used up.
class Draws {
 public:
  explicit Draws(std::string_view data) : data_(data) {}
  unsigned Next() { return at_ < data_.size() ? static_cast<unsigned char>(data_[at_++]) : 0; }
  bool Done() const { return at_ >= data_.size(); }

 private:
  std::string_view data_;
  std::size_t at_ = 0;
};

// The key of a key's bytes arriving together, alone.
KeyText KeyOf(std::string_view bytes) {
  InputDecoder decoder;
  decoder.Feed(bytes, Nanos(0));
  std::vector<InputEvent> events;
  decoder.Take(InputDecoder::kStringWait, events);
  fuzz::Expect(events.size() == 1 && std::holds_alternative<KeyText>(events[0]),
               "a key of the table is no single key");
  return std::get<KeyText>(events[0]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Draws draws(std::string_view(reinterpret_cast<const char*>(data), size));
  InputDecoder decoder;
  const bool replies_due = (draws.Next() & 1) != 0;
  if (replies_due) decoder.ExpectRepliesUntil(milliseconds(1'000'000'000));
  std::vector<KeyText> typed;
  std::vector<InputEvent> events;
  Nanos now{0};
  const auto feed = [&](std::string_view bytes, unsigned pace_ms, unsigned piece) {
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      decoder.Feed(bytes.substr(at, piece), now);
      if ((draws.Next() & 3) == 0) decoder.Take(now, events);  // the host looks now and then
      now += milliseconds(pace_ms);
    }
  };
  for (int segments = 0; segments < 64 && !draws.Done(); ++segments) {
    const unsigned what = draws.Next();
    now += milliseconds(draws.Next() % 200);  // the gap before it
    if (what % 4 == 0) {
      const std::string& reply = kReplies[draws.Next() % std::size(kReplies)];
      const unsigned piece = reply.size() > 1000 ? 256 : 1 + draws.Next() % 8;
      feed(reply, piece == 256 ? 1 : draws.Next() % 9, piece);
    } else if (what % 4 == 1) {
      feed(kPartialReplies[draws.Next() % std::size(kPartialReplies)], draws.Next() % 9, 1);
      now += InputDecoder::kStringWait + milliseconds(draws.Next() % 100);
    } else if (what % 4 == 2 && replies_due) {
      // A late reply whose Esc came apart from the rest.
      feed("\x1b", 0, 1);
      now += milliseconds(draws.Next() % 90);
      feed("[?2026;2$y", draws.Next() % 9, 1 + draws.Next() % 4);
    } else {
      const std::string_view key = kKeys[draws.Next() % std::size(kKeys)];
      typed.push_back(KeyOf(key));
      feed(key, draws.Next() % 9, 1 + draws.Next() % 4);
    }
  }
  decoder.Take(now + InputDecoder::kStringWait * 2, events);
  fuzz::Expect(!decoder.Deadline(), "bytes left undecided after every wait");
  std::vector<KeyText> keys;
  for (const InputEvent& event : events) {
    if (const auto* key = std::get_if<KeyText>(&event)) keys.push_back(*key);
  }
  fuzz::Expect(keys == typed, "the keys decided are not the keys typed");
  return 0;
}
