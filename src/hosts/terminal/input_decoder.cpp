// SPDX-License-Identifier: MIT
#include "hosts/terminal/input_decoder.h"

#include <algorithm>

#include "console/pc_keyboard.h"
#include "console/utf8.h"
#include "hosts/terminal/modifier_parameter.h"

namespace hosts::terminal {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kLongestString = 4096;
// The longest control sequence taken apart; a longer one is skipped to its final byte.
constexpr std::size_t kLongestControl = 256;
// The eight-bit introducers and terminator of the terminal's replies.
constexpr unsigned char kCsi8 = 0x9b, kSs38 = 0x8f, kDcs8 = 0x90, kOsc8 = 0x9d, kApc8 = 0x9f,
                        kPm8 = 0x9e, kSos8 = 0x98, kSt8 = 0x9c;

// A key as the terminal reports it, before it becomes the PC's.
struct TermKey {
  enum class Kind { kChar, kNamed, kFunction };
  Kind kind = Kind::kChar;
  char32_t ch = 0;
  console::NamedKey named = console::NamedKey::kUp;
  int function = 0;
  console::Modifiers mods;
};

std::optional<console::KeyText> ToPc(const TermKey& key) {
  switch (key.kind) {
    case TermKey::Kind::kChar:
      return console::PcCharacterKey(key.ch, key.mods);
    case TermKey::Kind::kNamed:
      return console::PcNamedKey(key.named, key.mods);
    case TermKey::Kind::kFunction:
      return console::PcFunctionKey(key.function, key.mods);
  }
  return std::nullopt;
}

// What one parse of the bytes at the front found.
struct Parsed {
  // kSkip: the bytes so far are dropped, and the rest of an overlong sequence after them.
  enum class Kind { kIncomplete, kDrop, kKey, kReadyKey, kReply, kSkip };
  Kind kind = Kind::kDrop;
  std::size_t length = 1;  // bytes taken (for kIncomplete: none)
  TermKey key;
  console::KeyText ready;  // kReadyKey: the key text itself
  TerminalReply reply;
  // Incomplete in the form of a reply (a string, a private or eight-bit control sequence, an
  // Esc while replies are due): it waits for each byte as long as a slow line takes.
  bool reply_form = false;
  // kIncomplete: the bytes so far are longer than the introducer alone; timed out they are
  // dropped whole, never typed.
  bool begun = false;
  // kSkip: what is skipped is a string (up to its terminator), not a control sequence (up to
  // its final byte); `eight_bit`: its terminator may be the eight-bit one.
  bool string = false;
  bool eight_bit = false;
};

Parsed Incomplete(bool reply_form = false) {
  Parsed p;
  p.kind = Parsed::Kind::kIncomplete;
  p.length = 0;
  p.reply_form = reply_form;
  return p;
}
Parsed Skip(std::size_t length, bool string, bool eight_bit) {
  Parsed p;
  p.kind = Parsed::Kind::kSkip;
  p.length = length;
  p.string = string;
  p.eight_bit = eight_bit;
  return p;
}
Parsed Drop(std::size_t length) {
  Parsed p;
  p.kind = Parsed::Kind::kDrop;
  p.length = length;
  return p;
}
Parsed Key(TermKey key, std::size_t length) {
  Parsed p;
  p.kind = Parsed::Kind::kKey;
  p.key = key;
  p.length = length;
  return p;
}
Parsed Char(char32_t ch, std::size_t length, console::Modifiers mods = {}) {
  TermKey key;
  key.ch = ch;
  key.mods = mods;
  return Key(key, length);
}
Parsed Named(console::NamedKey named, std::size_t length, console::Modifiers mods = {}) {
  TermKey key;
  key.kind = TermKey::Kind::kNamed;
  key.named = named;
  key.mods = mods;
  return Key(key, length);
}
Parsed Function(int n, std::size_t length, console::Modifiers mods = {}) {
  TermKey key;
  key.kind = TermKey::Kind::kFunction;
  key.function = n;
  key.mods = mods;
  return Key(key, length);
}
Parsed Reply(TerminalReply::Kind kind, std::vector<int> numbers, std::size_t length,
             std::string text = {}) {
  Parsed p;
  p.kind = Parsed::Kind::kReply;
  p.reply = TerminalReply{kind, std::move(numbers), std::move(text)};
  p.length = length;
  return p;
}

// Plain char may be signed, so bytes from 0x80 up could compare as negative without this cast. The
// caller must have checked that i is inside data.
unsigned char ByteAt(std::string_view data, std::size_t i) {
  return static_cast<unsigned char>(data[i]);
}

// A UTF-8 character at the front: its code point and length, incomplete, or invalid (the
// bytes up to the one that broke it are dropped, and that byte starts afresh).
Parsed Utf8(std::string_view data, std::size_t from, console::Modifiers mods) {
  const console::Utf8Sequence sequence = console::DecodeUtf8(data, from);
  switch (sequence.kind) {
    case console::Utf8Sequence::Kind::kCharacter:
      return Char(sequence.code, from + sequence.length, mods);
    case console::Utf8Sequence::Kind::kIncomplete:
      return Incomplete();
    case console::Utf8Sequence::Kind::kInvalid:
      break;
  }
  return Drop(from + sequence.length);
}

// The numbers of a parameter string "1;5" (a sub-parameter after ':' is left out; an empty
// parameter is 0).
std::vector<int> Numbers(std::string_view params) {
  // The result has at least one element, even for an empty string, so callers may read n[0]
  // unchecked. "1;5:3" gives {1, 5} and ";5" gives {0, 5}.
  std::vector<int> numbers;
  int value = 0;
  bool in_sub = false;
  for (const char c : params) {
    if (c == ';') {
      numbers.push_back(value);
      value = 0;
      in_sub = false;
    } else if (c == ':') {
      in_sub = true;
    } else if (c >= '0' && c <= '9' && !in_sub) {
      // Digits are ignored once the value exceeds 100000000. The largest possible result is
      // therefore 1000000009, which still fits a 32-bit int.
      value = value > 100000000 ? value : value * 10 + (c - '0');
    }
  }
  numbers.push_back(value);
  return numbers;
}

int NumberAt(const std::vector<int>& numbers, std::size_t i, int fallback) {
  // A parameter of 0 counts as left out, since Numbers stores an empty one as 0.
  return i < numbers.size() && numbers[i] != 0 ? numbers[i] : fallback;
}

// The keys of the VT220's ESC [ n ~ (and rxvt's endings $ ^ @ for Shift, Ctrl, Ctrl+Shift);
// with `shifted_from_25`, 25 and beyond are Shift with F3 to F10.
Parsed TildeKey(int n, console::Modifiers mods, std::size_t length, bool shifted_from_25) {
  switch (n) {
    case 1:
    case 7:
      return Named(console::NamedKey::kHome, length, mods);
    case 2:
      return Named(console::NamedKey::kInsert, length, mods);
    case 3:
      return Named(console::NamedKey::kDelete, length, mods);
    case 4:
    case 8:
      return Named(console::NamedKey::kEnd, length, mods);
    case 5:
      return Named(console::NamedKey::kPageUp, length, mods);
    case 6:
      return Named(console::NamedKey::kPageDown, length, mods);
    default:
      break;
  }
  if (n >= 11 && n <= 15) return Function(n - 10, length, mods);
  if (n >= 17 && n <= 21) return Function(n - 11, length, mods);
  if (n == 23 || n == 24) return Function(n - 12, length, mods);
  if (!shifted_from_25) return Drop(length);  // F13 and beyond
  static constexpr int kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (kShifted[i] == n)
      return Function(i + 3, length, console::Modifiers{true, mods.alt, mods.ctrl});
  }
  return Drop(length);
}

// The kitty keyboard protocol's ESC [ code ; modifiers u.
Parsed KittyKey(int code, console::Modifiers mods, std::size_t length) {
  if (code >= 57399 && code <= 57408)
    return Char(U'0' + static_cast<char32_t>(code - 57399), length);
  static constexpr char32_t kKeypad[] = {'.', '/', '*', '-', '+', '\r', '=', ','};
  if (code >= 57409 && code <= 57416) return Char(kKeypad[code - 57409], length);
  static constexpr console::NamedKey kKeypadNamed[] = {
      console::NamedKey::kLeft,  console::NamedKey::kRight,  console::NamedKey::kUp,
      console::NamedKey::kDown,  console::NamedKey::kPageUp, console::NamedKey::kPageDown,
      console::NamedKey::kHome,  console::NamedKey::kEnd,    console::NamedKey::kInsert,
      console::NamedKey::kDelete};
  if (code >= 57417 && code <= 57426) return Named(kKeypadNamed[code - 57417], length, mods);
  if (code <= 0 || code > 0x10FFFF || (code >= 0xE000 && code <= 0xF8FF)) return Drop(length);
  return Char(static_cast<char32_t>(code), length, mods);
}

// The ESC O x keys: cursor keys and F1-F4, and the keypad in application mode.
Parsed Ss3Key(unsigned char final, console::Modifiers mods, std::size_t length, bool linux_keypad) {
  switch (final) {
    case 'A':
      return Named(console::NamedKey::kUp, length, mods);
    case 'B':
      return Named(console::NamedKey::kDown, length, mods);
    case 'C':
      return Named(console::NamedKey::kRight, length, mods);
    case 'D':
      return Named(console::NamedKey::kLeft, length, mods);
    case 'H':
      return Named(console::NamedKey::kHome, length, mods);
    case 'F':
      return Named(console::NamedKey::kEnd, length, mods);
    // rxvt's Ctrl with the cursor keys.
    case 'a':
      return Named(console::NamedKey::kUp, length, console::Modifiers{false, false, true});
    case 'b':
      return Named(console::NamedKey::kDown, length, console::Modifiers{false, false, true});
    case 'c':
      return Named(console::NamedKey::kRight, length, console::Modifiers{false, false, true});
    case 'd':
      return Named(console::NamedKey::kLeft, length, console::Modifiers{false, false, true});
    case 'M':
      return Char('\r', length);
    case 'j':
      return Char('*', length);
    case 'k':
      return Char('+', length);
    case 'l':
      return Char(linux_keypad ? '+' : ',', length);
    case 'm':
      return Char('-', length);
    case 'n':
      return Char('.', length);
    case 'o':
      return Char('/', length);
    case 'X':
      return Char('=', length);
    default:
      break;
  }
  if (final >= 'p' && final <= 'y') return Char(U'0' + (final - 'p'), length);
  if (final >= 'P' && final <= 'S') {
    if (!linux_keypad) return Function(final - 'P' + 1, length, mods);
    static constexpr char32_t kOperators[] = {0, '/', '*', '-'};
    const char32_t op = kOperators[final - 'P'];
    return op == 0 ? Drop(length) : Char(op, length);
  }
  return Drop(length);
}

}  // namespace

namespace {

class Parser {
 public:
  // `replies_due`: the terminal still owes answers, so an Esc alone may begin one.
  Parser(const InputDecoder::Options& options, std::string_view data, bool timed_out,
         bool replies_due)
      : options_(options), data_(data), timed_out_(timed_out), replies_due_(replies_due) {}

  Parsed Front() { return At(0); }

 private:
  bool shifted_from_25() const { return options_.shifted_function_keys_from_25; }

  // A byte 0x80 to 0x9F that is the terminal's eight-bit control, not a character: always in
  // UTF-8 (no character begins with it), and where the character set makes it a C1 control.
  bool IsC1(unsigned char c) const {
    if (c < 0x80 || c > 0x9F) return false;
    if (options_.utf8) return true;
    const char32_t ch = options_.high_bytes[c - 0x80];
    return ch == 0 || (ch >= 0x80 && ch <= 0x9F);
  }

  Parsed At(std::size_t from) {
    const unsigned char c = ByteAt(data_, from);
    if (c == kEsc) return Escape(from);
    // A line feed is Enter: the keypad's Enter of alacritty and of tmux in numeric mode; Ctrl+J
    // and Ctrl+Enter give 10 only where the kitty keyboard protocol tells them apart.
    if (c == '\n') return Char('\r', from + 1);
    if (c < 0x80) return Char(c, from + 1);
    if (IsC1(c)) return EightBit(from);
    if (options_.utf8) return Utf8(data_, from, {});
    const char32_t ch = options_.high_bytes[c - 0x80];
    return ch == 0 ? Drop(from + 1) : Char(ch, from + 1);
  }

  // An eight-bit introducer: the same sequences as after Esc, one byte shorter; any other C1
  // control is dropped.
  Parsed EightBit(std::size_t from) {
    const unsigned char c = ByteAt(data_, from);
    Parsed found;
    switch (c) {
      case kCsi8:
        found = Csi(from, from + 1, true);
        break;
      case kSs38:
        found = Ss3(from + 1);
        break;
      case kDcs8:
        return String(from, from + 1, 'P', true);
      case kOsc8:
        return String(from, from + 1, ']', true);
      case kApc8:
        return String(from, from + 1, '_', true);
      case kPm8:
        return String(from, from + 1, '^', true);
      case kSos8:
        return String(from, from + 1, 'X', true);
      default:
        return Drop(from + 1);
    }
    if (found.kind == Parsed::Kind::kIncomplete) {
      found.reply_form = true;
      if (timed_out_) return Drop(data_.size());  // never completed: dropped whole
    }
    return found;
  }

  Parsed Escape(std::size_t from) {
    if (from + 1 >= data_.size()) {
      return timed_out_ ? Char(U'\x1b', from + 1) : Incomplete(replies_due_);
    }
    const unsigned char next = ByteAt(data_, from + 1);
    Parsed found;
    if (next == '[') {
      found = Csi(from, from + 2, false);
    } else if (next == 'O') {
      found = Ss3(from + 2);
    } else if (next == 'P' || next == ']' || next == '_' || next == '^' || next == 'X') {
      found = String(from, from + 2, static_cast<char>(next), false);
    } else if (next == kEsc) {
      // Alt with a key that begins with Esc (rxvt's Alt with the cursor keys, Alt+Esc).
      found = Escape(from + 1);
      if (found.kind == Parsed::Kind::kKey) found.key.mods.alt = true;
      return found;
    } else if (next < 0x80) {
      return Char(next, from + 2, console::Modifiers{false, true, false});
    } else {
      found = options_.utf8 ? Utf8(data_, from + 1, console::Modifiers{false, true, false})
                            : Drop(from + 2);
      return found.kind == Parsed::Kind::kDrop ? Drop(from + 1) : found;
    }
    if (found.kind == Parsed::Kind::kIncomplete && timed_out_) {
      // Nothing completed the sequence. Its introducer alone was Alt with the key of its
      // second byte; a sequence begun and broken off, a reply's above all, is dropped whole.
      if (found.begun) return Drop(data_.size());
      return Char(next, from + 2, console::Modifiers{false, true, false});
    }
    return found;
  }

  // The control sequence from `from`, its parameters from `body` on.
  Parsed Csi(std::size_t from, std::size_t body, bool eight_bit) {
    std::size_t i = body;
    if (i >= data_.size()) return Incomplete(eight_bit);
    const unsigned char first = ByteAt(data_, i);
    if (first == 'M') {  // an X10 mouse report: three bytes follow
      return i + 3 < data_.size() ? Drop(i + 4) : Begun(Incomplete(true));
    }
    if (first == '[') {  // the Linux console's F1 to F5
      if (i + 1 >= data_.size()) return Begun(Incomplete());
      const unsigned char f = ByteAt(data_, i + 1);
      return f >= 'A' && f <= 'E' ? Function(f - 'A' + 1, i + 2) : Drop(i + 2);
    }
    char private_mark = 0;
    if (first >= 0x3C && first <= 0x3F) {
      private_mark = static_cast<char>(first);
      ++i;
    }
    // A private mark or an eight-bit introducer is a reply's or a report's, never a key's.
    const bool reply = private_mark != 0 || eight_bit;
    const std::size_t params_from = i;
    while (i < data_.size() && ByteAt(data_, i) >= 0x30 && ByteAt(data_, i) <= 0x3F) ++i;
    const std::string_view params = data_.substr(params_from, i - params_from);
    const std::size_t inter_from = i;
    while (i < data_.size() && ByteAt(data_, i) >= 0x20 && ByteAt(data_, i) <= 0x2F) {
      // rxvt ends Shift with an editing or function key with '$'.
      if (private_mark == 0 && !eight_bit && ByteAt(data_, i) == '$') {
        return Sequence(private_mark, params, {}, '$', from, i + 1);
      }
      ++i;
    }
    const std::string_view inter = data_.substr(inter_from, i - inter_from);
    // Parameter bytes after the intermediate ones (ESC [ 4 ; - 5 ; - 5 t): no sequence of
    // the terminal's, but one all the same: skipped whole up to its final byte.
    bool malformed = false;
    while (i < data_.size() && ByteAt(data_, i) >= 0x20 && ByteAt(data_, i) <= 0x3F) {
      malformed = true;
      ++i;
    }
    if (i - from > kLongestControl) return Skip(i, false, eight_bit);
    if (i >= data_.size()) return Begun(Incomplete(reply));
    const unsigned char final = ByteAt(data_, i);
    if (final < 0x40 || final > 0x7E) return Drop(i);  // broken off: drop what came so far
    if (malformed) return Drop(i + 1);
    if (eight_bit) {
      // Only replies come in eight bits: what is no reply of the terminal's is dropped.
      const Parsed parsed = Sequence(private_mark, params, inter, final, from, i + 1);
      return parsed.kind == Parsed::Kind::kReply ? parsed : Drop(i + 1);
    }
    return Sequence(private_mark, params, inter, final, from, i + 1);
  }

  static Parsed Begun(Parsed incomplete) {
    incomplete.begun = true;
    return incomplete;
  }

  Parsed Sequence(char mark, std::string_view params, std::string_view inter, unsigned char final,
                  std::size_t from, std::size_t end) {
    const std::vector<int> n = Numbers(params);
    const console::Modifiers mods = ModifiersOfParameter(NumberAt(n, 1, 1));
    if (mark == '?') {
      if (final == 'c') return Reply(TerminalReply::Kind::kPrimaryAttributes, n, end);
      if (final == 'u') return Reply(TerminalReply::Kind::kKittyKeyboard, n, end);
      if (final == 'y' && inter == "$") return Reply(TerminalReply::Kind::kMode, n, end);
      if (final == 'S') return Reply(TerminalReply::Kind::kGraphicsAttribute, n, end);
      return Drop(end);
    }
    if (mark != 0 || !inter.empty()) return Drop(end);  // mouse reports, other replies
    switch (final) {
      case 't':
        if (n[0] == 4) return Reply(TerminalReply::Kind::kWindowPixels, n, end);
        if (n[0] == 6) return Reply(TerminalReply::Kind::kCellPixels, n, end);
        return Drop(end);
      case '~':
        if (n[0] == 27 && n.size() >= 3) {  // xterm's modifyOtherKeys: 27 ; modifiers ; code ~
          return KittyKey(n[2], ModifiersOfParameter(n[1]), end);
        }
        return TildeKey(n[0], mods, end, shifted_from_25());
      case '$':
        return TildeKey(n[0], console::Modifiers{true, false, false}, end, shifted_from_25());
      case '^':
        return TildeKey(n[0], console::Modifiers{false, false, true}, end, shifted_from_25());
      case '@':
        return TildeKey(n[0], console::Modifiers{true, false, true}, end, shifted_from_25());
      case 'A':
        return Named(console::NamedKey::kUp, end, mods);
      case 'B':
        return Named(console::NamedKey::kDown, end, mods);
      case 'C':
        return Named(console::NamedKey::kRight, end, mods);
      case 'D':
        return Named(console::NamedKey::kLeft, end, mods);
      case 'H':
        return Named(console::NamedKey::kHome, end, mods);
      case 'F':
        return Named(console::NamedKey::kEnd, end, mods);
      case 'P':
      case 'Q':
      case 'R':
      case 'S':
        // F1 to F4 with modifiers; other numbers are a cursor position report.
        return n[0] <= 1 ? Function(final - 'P' + 1, end, mods) : Drop(end);
      case 'Z':
        return Char('\t', end, console::Modifiers{true, false, false});
      case 'a':
        return Named(console::NamedKey::kUp, end, console::Modifiers{true, false, false});
      case 'b':
        return Named(console::NamedKey::kDown, end, console::Modifiers{true, false, false});
      case 'c':
        return Named(console::NamedKey::kRight, end, console::Modifiers{true, false, false});
      case 'd':
        return Named(console::NamedKey::kLeft, end, console::Modifiers{true, false, false});
      case 'u':
        return KittyKey(n[0], mods, end);
      default:
        break;
    }
    return Extra(from, end);
  }

  Parsed Ss3(std::size_t body) {
    std::size_t i = body;
    while (i < data_.size() && ByteAt(data_, i) >= '0' && ByteAt(data_, i) <= '9') ++i;
    if (i >= data_.size()) return i > body ? Begun(Incomplete()) : Incomplete();
    const unsigned char final = ByteAt(data_, i);
    if (final < 0x40 || final > 0x7E) return Drop(i);
    const std::vector<int> n = Numbers(data_.substr(body, i - body));
    return Ss3Key(final, ModifiersOfParameter(n[0]), i + 1, options_.linux_keypad);
  }

  // DCS, OSC, APC, PM and SOS strings from `from`, the body from `body` on, up to the string
  // terminator (or BEL; after an eight-bit introducer the eight-bit terminator too). One longer
  // than kLongestString is skipped up to its terminator.
  Parsed String(std::size_t from, std::size_t body_from, char kind, bool eight_bit) {
    for (std::size_t i = body_from; i < data_.size(); ++i) {
      if (i - from > kLongestString) return Skip(i, true, eight_bit);
      const unsigned char c = ByteAt(data_, i);
      std::size_t end = 0;
      if (c == 0x07 || (eight_bit && c == kSt8)) {
        end = i + 1;
      } else if (c == kEsc) {
        if (i + 1 >= data_.size()) return Begun(Incomplete(true));
        if (data_[i + 1] != '\\') return Drop(i);  // broken off by another sequence
        end = i + 2;
      } else {
        continue;
      }
      const std::string_view body = data_.substr(body_from, i - body_from);
      if (kind == '_' && !body.empty() && body[0] == 'G') {
        return Reply(TerminalReply::Kind::kKittyGraphics, {}, end, std::string(body));
      }
      if (kind == 'P')
        return Reply(TerminalReply::Kind::kDeviceControl, {}, end, std::string(body));
      return Drop(end);
    }
    Parsed incomplete = Incomplete(true);
    incomplete.begun = data_.size() > body_from;
    return incomplete;
  }

  // A sequence of the terminal's description.
  Parsed Extra(std::size_t from, std::size_t end) {
    // Compared from this sequence's own Esc, so an extra Esc in front of it for Alt is not part of
    // the match.
    const std::string_view sequence = data_.substr(from, end - from);
    for (const auto& [bytes, key] : options_.extra_keys) {
      if (bytes == sequence) {
        Parsed p = Drop(end);
        // The description supplies finished key text, so Take emits it without going through ToPc.
        p.kind = Parsed::Kind::kReadyKey;
        p.ready = key;
        return p;
      }
    }
    return Drop(end);
  }

  const InputDecoder::Options& options_;
  std::string_view data_;
  bool timed_out_;
  bool replies_due_;
};

}  // namespace

namespace {

// How many of the bytes from `from` on arrived each within `wait` of the one before it (at
// most `most`): a sequence's bytes come one after another, at the pace of the line.
std::size_t InTime(const std::vector<console::Nanos>& when, std::size_t from, console::Nanos wait,
                   std::size_t most) {
  const std::size_t last = std::min(when.size(), from + most);
  std::size_t i = from + 1;
  while (i < last && when[i] < when[i - 1] + wait) ++i;
  return i - from;
}

// The most bytes a parse looks at: a string reply and its terminator.
constexpr std::size_t kMostParsed = kLongestString + 8;

// What the bytes from `from` on begin with, as far as the bytes that arrived in time make it
// out: a decision, or none yet until `deadline`.
struct Front {
  std::optional<Parsed> decided;
  console::Nanos deadline{};
};

Front FrontAt(const InputDecoder::Options& options, std::string_view bytes,
              const std::vector<console::Nanos>& when, std::size_t from, console::Nanos now,
              bool replies_due) {
  std::size_t in_time = 0;
  // The bytes in time are looked at a few first (a key's), more only where they cut a
  // sequence short; a parse that decides by the wait sees them all.
  const auto parse = [&](console::Nanos wait, bool timed_out) {
    static constexpr std::size_t kMost[] = {16, kLongestControl + 8, kMostParsed};
    Parsed found;
    for (const std::size_t most : kMost) {
      if (timed_out && most != kMostParsed) continue;
      in_time = InTime(when, from, wait, most);
      found = Parser(options, bytes.substr(from, in_time), timed_out, replies_due).Front();
      if (found.kind != Parsed::Kind::kIncomplete || in_time < most) break;
    }
    return found;
  };
  console::Nanos wait = InputDecoder::kEscapeWait;
  Parsed parsed = parse(wait, false);
  if (parsed.kind == Parsed::Kind::kIncomplete && parsed.reply_form) {
    // A reply's bytes may come at a slow line's pace, each a while after the one before.
    wait = InputDecoder::kStringWait;
    parsed = parse(wait, false);
  }
  if (parsed.kind != Parsed::Kind::kIncomplete) return Front{parsed, when[from]};
  const console::Nanos deadline = when[from + in_time - 1] + wait;
  // A byte that came after the wait belongs to no sequence begun before it.
  const bool later_bytes = from + in_time < bytes.size();
  if (!later_bytes && now < deadline) return Front{std::nullopt, deadline};
  parsed = parse(wait, true);
  if (parsed.kind == Parsed::Kind::kIncomplete) parsed = Drop(in_time);
  return Front{parsed, deadline};
}

}  // namespace

void InputDecoder::Feed(std::string_view bytes, console::Nanos now) {
  bytes_.append(bytes);
  when_.insert(when_.end(), bytes.size(), now);
}

void InputDecoder::ExpectRepliesUntil(std::optional<console::Nanos> until) {
  replies_due_until_ = until;
}

bool InputDecoder::RepliesDue(std::size_t at) const {
  return replies_due_until_ && when_[at] < *replies_due_until_;
}

std::optional<std::size_t> InputDecoder::Skipped(std::size_t from, console::Nanos now) {
  std::size_t i = from;
  while (i < bytes_.size() && skipping_ != Skipping::kNone) {
    if (when_[i] >= skip_last_ + kStringWait) {  // the line fell silent: the rest is fresh
      skipping_ = Skipping::kNone;
      break;
    }
    const unsigned char c = static_cast<unsigned char>(bytes_[i]);
    if (skipping_ == Skipping::kControl) {
      if (c < 0x20 || c > 0x7E) {  // broken off: this byte starts afresh
        skipping_ = Skipping::kNone;
        break;
      }
      if (c >= 0x40) skipping_ = Skipping::kNone;  // its final byte
    } else if (c == 0x07 || (skip_eight_bit_ && c == kSt8)) {
      skipping_ = Skipping::kNone;
    } else if (c == kEsc) {
      if (i + 1 >= bytes_.size()) {
        // Its terminator, or another sequence: the next byte or the wait tells.
        if (now < when_[i] + kEscapeWait) return std::nullopt;
        skipping_ = Skipping::kNone;
        break;
      }
      skipping_ = Skipping::kNone;
      if (bytes_[i + 1] != '\\') break;  // broken off by another sequence
      ++i;
    }
    skip_last_ = when_[i];
    ++i;
  }
  return i;
}

void InputDecoder::Take(console::Nanos now, std::vector<InputEvent>& out) {
  std::size_t done = 0;
  while (done < bytes_.size()) {
    if (skipping_ != Skipping::kNone) {
      const std::optional<std::size_t> after = Skipped(done, now);
      if (!after) break;
      done = *after;
      continue;
    }
    std::optional<Parsed> parsed =
        FrontAt(options_, bytes_, when_, done, now, RepliesDue(done)).decided;
    if (!parsed) break;
    if (parsed->kind == Parsed::Kind::kKey) {
      if (auto key = ToPc(parsed->key)) out.emplace_back(std::move(*key));
    } else if (parsed->kind == Parsed::Kind::kReadyKey) {
      out.emplace_back(std::move(parsed->ready));
    } else if (parsed->kind == Parsed::Kind::kReply) {
      out.emplace_back(std::move(parsed->reply));
    } else if (parsed->kind == Parsed::Kind::kSkip) {
      skipping_ = parsed->string ? Skipping::kString : Skipping::kControl;
      skip_eight_bit_ = parsed->eight_bit;
      skip_last_ = when_[done + parsed->length - 1];
    }
    done += parsed->length;
  }
  bytes_.erase(0, done);
  when_.erase(when_.begin(), when_.begin() + static_cast<std::ptrdiff_t>(done));
}

std::optional<console::Nanos> InputDecoder::Deadline() const {
  if (bytes_.empty()) return std::nullopt;
  if (skipping_ != Skipping::kNone) {
    // Only an Esc at the end of a skipped string waits, for what follows it.
    return bytes_.size() == 1 && bytes_[0] == kEsc ? when_.front() + kEscapeWait : when_.front();
  }
  const Front front = FrontAt(options_, bytes_, when_, 0, when_.front(), RepliesDue(0));
  return front.decided ? when_.front() : front.deadline;  // decided already: due at once
}

}  // namespace hosts::terminal
