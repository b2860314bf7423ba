// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "console/key_text.h"
#include "console/time_source.h"

namespace hosts::terminal {

// An answer of the terminal to one of the host's questions.
struct TerminalReply {
  enum class Kind {
    kPrimaryAttributes,  // CSI ? Ps ; ... c: the terminal's class and features (4: sixel)
    kKittyKeyboard,      // CSI ? flags u: the kitty keyboard protocol is there
    kKittyGraphics,      // APC G ... ST: the kitty graphics protocol answered; `text` is it
    kMode,               // CSI ? mode ; value $ y: a DEC private mode (1 set, 2 reset, 0 unknown)
    kWindowPixels,       // CSI 4 ; height ; width t: the text area in pixels
    kCellPixels,         // CSI 6 ; height ; width t: one cell in pixels
    kGraphicsAttribute,  // CSI ? item ; status ; value ... S: sixel color registers, geometry
    kDeviceControl,      // DCS ... ST: a capability or a setting read back; `text` is it
  };
  Kind kind = Kind::kPrimaryAttributes;
  std::vector<int> numbers;  // the parameters in order (empty ones as 0)
  std::string text;          // the string of a string reply
  bool operator==(const TerminalReply&) const = default;
};

// One thing read from the terminal: a key as the PC's key text, or a reply.
using InputEvent = std::variant<console::KeyText, TerminalReply>;

// Turns the bytes the terminal sends into the PC's keys and the terminal's replies. Time is
// an input, and each byte carries the time it arrived: a sequence is made only of bytes that
// each arrived within kEscapeWait of the one before (kStringWait in a reply's form: a string,
// a control sequence with a private mark, an eight-bit introducer, so that a reply on a slow
// line is read to its end). An Esc alone, or the start of a sequence that does not go on, is
// decided once that wait has passed, or at once when a byte arrived after it; bytes that
// arrive together decide at once. So Alt with a key (Esc and the key together) is the Alt
// combination, and Esc then a key typed after it are Esc and the key, however late the bytes
// are taken. A sequence begun and broken off (more than its introducer) is dropped whole,
// and one longer than the longest reply is skipped up to its end: no reply byte is typed.
// While replies are due (ExpectRepliesUntil) an Esc alone waits as long as a reply's byte,
// since a late reply's Esc may come apart from the rest.
//
// Understood: the cursor, editing and function keys in the forms of xterm, the VT100 and
// VT220, rxvt and the Linux console, with xterm's modifier parameters; the keypad in numeric
// and in application mode (a line feed is Enter, as some terminals send it for the keypad's
// Enter); the kitty keyboard protocol and xterm's modifyOtherKeys; UTF-8
// text (or a single-byte character set); the replies of TerminalReply, with their seven- or
// eight-bit introducers. Everything else (unknown sequences, mouse and focus reports, pasting
// marks, invalid UTF-8, other C1 controls, strings that are no reply) is dropped whole and
// never becomes a key.
class InputDecoder {
 public:
  static constexpr console::Nanos kEscapeWait = std::chrono::milliseconds(25);
  static constexpr console::Nanos kStringWait = std::chrono::milliseconds(100);

  struct Options {
    // The terminal sends UTF-8; otherwise bytes 128-255 are the characters of `high_bytes`
    // (0: none, the byte is dropped).
    bool utf8 = true;
    std::array<char32_t, 128> high_bytes{};
    // The Linux console's keypad in application mode: ESC O P to S are Num Lock, /, * and -,
    // ESC O l is +, where other terminals send F1 to F4 and the comma.
    bool linux_keypad = false;
    // ESC [ 25 ~ to ESC [ 34 ~ are Shift with F3 to F10, as rxvt and the Linux console send
    // them (their Shift with F1 and F2 send F11's and F12's own ESC [ 23 ~ and ESC [ 24 ~);
    // elsewhere they are F13 and beyond, keys the PC lacks.
    bool shifted_function_keys_from_25 = false;
    // Sequences of the terminal's own description that no rule here knows, with their keys.
    std::vector<std::pair<std::string, console::KeyText>> extra_keys;
  };

  InputDecoder() = default;
  explicit InputDecoder(Options options) : options_(std::move(options)) {}

  // Bytes that arrived from the terminal at `now` (not before the bytes fed so far).
  void Feed(std::string_view bytes, console::Nanos now);
  // Appends the events decided by `now`, oldest first.
  void Take(console::Nanos now, std::vector<InputEvent>& out);
  // When the bytes waiting undecided will be decided with nothing more arriving, if any wait.
  std::optional<console::Nanos> Deadline() const;
  // How many bytes are fed and not yet decided.
  std::size_t Waiting() const { return bytes_.size(); }
  // The terminal owes answers to bytes arriving before `until` (none: it owes nothing).
  void ExpectRepliesUntil(std::optional<console::Nanos> until);

 private:
  enum class Skipping { kNone, kControl, kString };

  bool RepliesDue(std::size_t at) const;
  // Skips the rest of an overlong sequence from `from` on: where the skipping ended, or none
  // while an Esc at the end may yet be its terminator.
  std::optional<std::size_t> Skipped(std::size_t from, console::Nanos now);

  Options options_;
  std::string bytes_;                 // read and not yet decided
  std::vector<console::Nanos> when_;  // the arrival of each of them
  std::optional<console::Nanos> replies_due_until_;
  Skipping skipping_ = Skipping::kNone;  // inside an overlong sequence, up to its end
  bool skip_eight_bit_ = false;          // its terminator may be the eight-bit one
  console::Nanos skip_last_{};           // the arrival of the last byte skipped
};

}  // namespace hosts::terminal
