// SPDX-License-Identifier: MIT
#include "replay/replay_text.h"

#include "replay/recording.h"

namespace replay {
namespace {

// Builds the text of a replay file piece by piece and returns strings; nothing is written to a
// file here. The line functions each end their text with a newline and take moments through
// MomentText, so times look alike on all of them. Digits pads with zeros on the left, which keeps
// fractions and clock fields at a fixed width.
std::string Digits(long long value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

// The padding keeps the fraction's value: 1500000 ns gives 0 and "001500000", so "0.001500000" and
// not "0.1500000".
std::string MomentText(console::Nanos at) {
  const long long ns = at.count();
  return std::to_string(ns / 1000000000) + "." + Digits(ns % 1000000000, 9);
}

// Hours are not wrapped at 24. For example, 3723000045 is 3723 seconds and 45 microseconds, giving
// "01:02:03.000045".
std::string StartText(long long start_micros) {
  const long long seconds = start_micros / 1000000;
  return Digits(seconds / 3600, 2) + ":" + Digits(seconds / 60 % 60, 2) + ":" +
         Digits(seconds % 60, 2) + "." + Digits(start_micros % 1000000, 6);
}

std::string EscapedKey(std::string_view key) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  // A key without a character code is 0 and its scan code: both in hexadecimal.
  const bool scan = !key.empty() && key[0] == '\0';
  for (const char c : key) {
    // Unsigned, because a negative char from 0x80 up would make byte >> 4 index before kHex.
    const auto byte = static_cast<unsigned char>(c);
    // Escaping the blank keeps a key one word on its line; escaping the backslash keeps a typed
    // one apart from an escape.
    if (!scan && byte > ' ' && byte < 0x7F && byte != '\\') {
      text += c;
    } else {
      text += "\\x";
      text += kHex[byte >> 4];
      text += kHex[byte & 0xF];
    }
  }
  return text;
}

std::string HeadLines(long long start_micros, bool intro_now) {
  return std::string(kFormatName) + " " + std::to_string(kFormatVersion) + "\n" + "start " +
         StartText(start_micros) + "\n" + "intro " + (intro_now ? "yes" : "no") + "\n";
}

std::string KeyLine(console::Nanos at, std::string_view key) {
  return "key " + MomentText(at) + " " + EscapedKey(key) + "\n";
}

std::string ProgramLine(console::Nanos at, bool started) {
  return "program " + MomentText(at) + (started ? " started" : " failed") + "\n";
}

std::string MarkerLine(console::Nanos at, std::optional<int> marker) {
  return "marker " + MomentText(at) + " " + (marker ? std::to_string(*marker) : "none") + "\n";
}

std::string EndLine(console::Nanos at) { return "end " + MomentText(at) + "\n"; }

}  // namespace replay
