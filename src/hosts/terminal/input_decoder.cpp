// SPDX-License-Identifier: MIT
#include "hosts/terminal/input_decoder.h"

#include <algorithm>

#include "console/pc_keyboard.h"
#include "console/utf8.h"
#include "hosts/terminal/modifier_parameter.h"

namespace console {
namespace {

constexpr char kEsc = '\x1b';
constexpr std::size_t kLongestString = 4096;

// A key as the terminal reports it, before it becomes the PC's.
struct TermKey {
  enum class Kind { kChar, kNamed, kFunction };
  Kind kind = Kind::kChar;
  char32_t ch = 0;
  NamedKey named = NamedKey::kUp;
  int function = 0;
  Modifiers mods;
};

std::optional<KeyText> ToPc(const TermKey& key) {
  switch (key.kind) {
    case TermKey::Kind::kChar:
      return PcCharacterKey(key.ch, key.mods);
    case TermKey::Kind::kNamed:
      return PcNamedKey(key.named, key.mods);
    case TermKey::Kind::kFunction:
      return PcFunctionKey(key.function, key.mods);
  }
  return std::nullopt;
}

// What one parse of the bytes at the front found.
struct Parsed {
  enum class Kind { kIncomplete, kDrop, kKey, kReadyKey, kReply };
  Kind kind = Kind::kDrop;
  std::size_t length = 1;  // bytes taken (for kIncomplete: none)
  TermKey key;
  KeyText ready;  // kReadyKey: the key text itself
  TerminalReply reply;
  bool string = false;  // incomplete inside a string: it waits longer
};

Parsed Incomplete(bool string = false) {
  Parsed p;
  p.kind = Parsed::Kind::kIncomplete;
  p.length = 0;
  p.string = string;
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
Parsed Char(char32_t ch, std::size_t length, Modifiers mods = {}) {
  TermKey key;
  key.ch = ch;
  key.mods = mods;
  return Key(key, length);
}
Parsed Named(NamedKey named, std::size_t length, Modifiers mods = {}) {
  TermKey key;
  key.kind = TermKey::Kind::kNamed;
  key.named = named;
  key.mods = mods;
  return Key(key, length);
}
Parsed Function(int n, std::size_t length, Modifiers mods = {}) {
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

unsigned char ByteAt(std::string_view data, std::size_t i) {
  return static_cast<unsigned char>(data[i]);
}

// A UTF-8 character at the front: its code point and length, incomplete, or invalid (the
// bytes up to the one that broke it are dropped, and that byte starts afresh).
Parsed Utf8(std::string_view data, std::size_t from, Modifiers mods) {
  const Utf8Sequence sequence = DecodeUtf8(data, from);
  switch (sequence.kind) {
    case Utf8Sequence::Kind::kCharacter:
      return Char(sequence.code, from + sequence.length, mods);
    case Utf8Sequence::Kind::kIncomplete:
      return Incomplete();
    case Utf8Sequence::Kind::kInvalid:
      break;
  }
  return Drop(from + sequence.length);
}

// The numbers of a parameter string "1;5" (a sub-parameter after ':' is left out; an empty
// parameter is 0).
std::vector<int> Numbers(std::string_view params) {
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
      value = value > 100000000 ? value : value * 10 + (c - '0');
    }
  }
  numbers.push_back(value);
  return numbers;
}

int NumberAt(const std::vector<int>& numbers, std::size_t i, int fallback) {
  return i < numbers.size() && numbers[i] != 0 ? numbers[i] : fallback;
}

// The keys of the VT220's ESC [ n ~ (and rxvt's endings $ ^ @ for Shift, Ctrl, Ctrl+Shift);
// with `shifted_from_25`, 25 and beyond are Shift with F3 to F10.
Parsed TildeKey(int n, Modifiers mods, std::size_t length, bool shifted_from_25) {
  switch (n) {
    case 1:
    case 7:
      return Named(NamedKey::kHome, length, mods);
    case 2:
      return Named(NamedKey::kInsert, length, mods);
    case 3:
      return Named(NamedKey::kDelete, length, mods);
    case 4:
    case 8:
      return Named(NamedKey::kEnd, length, mods);
    case 5:
      return Named(NamedKey::kPageUp, length, mods);
    case 6:
      return Named(NamedKey::kPageDown, length, mods);
    default:
      break;
  }
  if (n >= 11 && n <= 15) return Function(n - 10, length, mods);
  if (n >= 17 && n <= 21) return Function(n - 11, length, mods);
  if (n == 23 || n == 24) return Function(n - 12, length, mods);
  if (!shifted_from_25) return Drop(length);  // F13 and beyond
  static constexpr int kShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
  for (int i = 0; i < 8; ++i) {
    if (kShifted[i] == n) return Function(i + 3, length, Modifiers{true, mods.alt, mods.ctrl});
  }
  return Drop(length);
}

// The kitty keyboard protocol's ESC [ code ; modifiers u.
Parsed KittyKey(int code, Modifiers mods, std::size_t length) {
  if (code >= 57399 && code <= 57408)
    return Char(U'0' + static_cast<char32_t>(code - 57399), length);
  static constexpr char32_t kKeypad[] = {'.', '/', '*', '-', '+', '\r', '=', ','};
  if (code >= 57409 && code <= 57416) return Char(kKeypad[code - 57409], length);
  static constexpr NamedKey kKeypadNamed[] = {
      NamedKey::kLeft,     NamedKey::kRight, NamedKey::kUp,  NamedKey::kDown,   NamedKey::kPageUp,
      NamedKey::kPageDown, NamedKey::kHome,  NamedKey::kEnd, NamedKey::kInsert, NamedKey::kDelete};
  if (code >= 57417 && code <= 57426) return Named(kKeypadNamed[code - 57417], length, mods);
  if (code <= 0 || code > 0x10FFFF || (code >= 0xE000 && code <= 0xF8FF)) return Drop(length);
  return Char(static_cast<char32_t>(code), length, mods);
}

// The ESC O x keys: cursor keys and F1-F4, and the keypad in application mode.
Parsed Ss3Key(unsigned char final, Modifiers mods, std::size_t length, bool linux_keypad) {
  switch (final) {
    case 'A':
      return Named(NamedKey::kUp, length, mods);
    case 'B':
      return Named(NamedKey::kDown, length, mods);
    case 'C':
      return Named(NamedKey::kRight, length, mods);
    case 'D':
      return Named(NamedKey::kLeft, length, mods);
    case 'H':
      return Named(NamedKey::kHome, length, mods);
    case 'F':
      return Named(NamedKey::kEnd, length, mods);
    // rxvt's Ctrl with the cursor keys.
    case 'a':
      return Named(NamedKey::kUp, length, Modifiers{false, false, true});
    case 'b':
      return Named(NamedKey::kDown, length, Modifiers{false, false, true});
    case 'c':
      return Named(NamedKey::kRight, length, Modifiers{false, false, true});
    case 'd':
      return Named(NamedKey::kLeft, length, Modifiers{false, false, true});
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
  Parser(const InputDecoder::Options& options, std::string_view data, bool timed_out)
      : options_(options), data_(data), timed_out_(timed_out) {}

  Parsed Front() { return At(0); }

 private:
  bool shifted_from_25() const { return options_.shifted_function_keys_from_25; }

  Parsed At(std::size_t from) {
    const unsigned char c = ByteAt(data_, from);
    if (c == kEsc) return Escape(from);
    // A line feed is Enter: the keypad's Enter of alacritty and of tmux in numeric mode; Ctrl+J
    // and Ctrl+Enter give 10 only where the kitty keyboard protocol tells them apart.
    if (c == '\n') return Char('\r', from + 1);
    if (c < 0x80) return Char(c, from + 1);
    if (options_.utf8) return Utf8(data_, from, {});
    const char32_t ch = options_.high_bytes[c - 0x80];
    return ch == 0 ? Drop(from + 1) : Char(ch, from + 1);
  }

  Parsed Escape(std::size_t from) {
    if (from + 1 >= data_.size()) {
      return timed_out_ ? Char(U'\x1b', from + 1) : Incomplete();
    }
    const unsigned char next = ByteAt(data_, from + 1);
    Parsed found;
    if (next == '[') {
      found = Csi(from);
    } else if (next == 'O') {
      found = Ss3(from);
    } else if (next == 'P' || next == ']' || next == '_' || next == '^' || next == 'X') {
      found = String(from);
    } else if (next == kEsc) {
      // Alt with a key that begins with Esc (rxvt's Alt with the cursor keys, Alt+Esc).
      found = Escape(from + 1);
      if (found.kind == Parsed::Kind::kKey) found.key.mods.alt = true;
      return found;
    } else if (next < 0x80) {
      return Char(next, from + 2, Modifiers{false, true, false});
    } else {
      found = options_.utf8 ? Utf8(data_, from + 1, Modifiers{false, true, false}) : Drop(from + 2);
      return found.kind == Parsed::Kind::kDrop ? Drop(from + 1) : found;
    }
    if (found.kind == Parsed::Kind::kIncomplete && timed_out_) {
      // Nothing completed the sequence: it was Alt with the key of its second byte.
      return Char(next, from + 2, Modifiers{false, true, false});
    }
    return found;
  }

  Parsed Csi(std::size_t from) {
    std::size_t i = from + 2;
    if (i >= data_.size()) return Incomplete();
    const unsigned char first = ByteAt(data_, i);
    if (first == 'M') {  // an X10 mouse report: three bytes follow
      return i + 3 < data_.size() ? Drop(i + 4) : Incomplete();
    }
    if (first == '[') {  // the Linux console's F1 to F5
      if (i + 1 >= data_.size()) return Incomplete();
      const unsigned char f = ByteAt(data_, i + 1);
      return f >= 'A' && f <= 'E' ? Function(f - 'A' + 1, i + 2) : Drop(i + 2);
    }
    char private_mark = 0;
    if (first >= 0x3C && first <= 0x3F) {
      private_mark = static_cast<char>(first);
      ++i;
    }
    const std::size_t params_from = i;
    while (i < data_.size() && ByteAt(data_, i) >= 0x30 && ByteAt(data_, i) <= 0x3F) ++i;
    const std::string_view params = data_.substr(params_from, i - params_from);
    const std::size_t inter_from = i;
    while (i < data_.size() && ByteAt(data_, i) >= 0x20 && ByteAt(data_, i) <= 0x2F) {
      // rxvt ends Shift with an editing or function key with '$'.
      if (private_mark == 0 && ByteAt(data_, i) == '$') {
        return Sequence(private_mark, params, {}, '$', from, i + 1);
      }
      ++i;
    }
    const std::string_view inter = data_.substr(inter_from, i - inter_from);
    if (i >= data_.size()) return Incomplete();
    const unsigned char final = ByteAt(data_, i);
    if (final < 0x40 || final > 0x7E) return Drop(i);  // broken off: drop what came so far
    return Sequence(private_mark, params, inter, final, from, i + 1);
  }

  Parsed Sequence(char mark, std::string_view params, std::string_view inter, unsigned char final,
                  std::size_t from, std::size_t end) {
    const std::vector<int> n = Numbers(params);
    const Modifiers mods = ModifiersOfParameter(NumberAt(n, 1, 1));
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
        return TildeKey(n[0], Modifiers{true, false, false}, end, shifted_from_25());
      case '^':
        return TildeKey(n[0], Modifiers{false, false, true}, end, shifted_from_25());
      case '@':
        return TildeKey(n[0], Modifiers{true, false, true}, end, shifted_from_25());
      case 'A':
        return Named(NamedKey::kUp, end, mods);
      case 'B':
        return Named(NamedKey::kDown, end, mods);
      case 'C':
        return Named(NamedKey::kRight, end, mods);
      case 'D':
        return Named(NamedKey::kLeft, end, mods);
      case 'H':
        return Named(NamedKey::kHome, end, mods);
      case 'F':
        return Named(NamedKey::kEnd, end, mods);
      case 'P':
      case 'Q':
      case 'R':
      case 'S':
        // F1 to F4 with modifiers; other numbers are a cursor position report.
        return n[0] <= 1 ? Function(final - 'P' + 1, end, mods) : Drop(end);
      case 'Z':
        return Char('\t', end, Modifiers{true, false, false});
      case 'a':
        return Named(NamedKey::kUp, end, Modifiers{true, false, false});
      case 'b':
        return Named(NamedKey::kDown, end, Modifiers{true, false, false});
      case 'c':
        return Named(NamedKey::kRight, end, Modifiers{true, false, false});
      case 'd':
        return Named(NamedKey::kLeft, end, Modifiers{true, false, false});
      case 'u':
        return KittyKey(n[0], mods, end);
      default:
        break;
    }
    return Extra(from, end);
  }

  Parsed Ss3(std::size_t from) {
    std::size_t i = from + 2;
    while (i < data_.size() && ByteAt(data_, i) >= '0' && ByteAt(data_, i) <= '9') ++i;
    if (i >= data_.size()) return Incomplete();
    const unsigned char final = ByteAt(data_, i);
    if (final < 0x40 || final > 0x7E) return Drop(i);
    const std::vector<int> n = Numbers(data_.substr(from + 2, i - from - 2));
    return Ss3Key(final, ModifiersOfParameter(n[0]), i + 1, options_.linux_keypad);
  }

  // DCS, OSC, APC, PM and SOS strings, up to the string terminator (or BEL).
  Parsed String(std::size_t from) {
    const char kind = data_[from + 1];
    for (std::size_t i = from + 2; i < data_.size(); ++i) {
      if (i - from > kLongestString) return Drop(i);
      const unsigned char c = ByteAt(data_, i);
      std::size_t end = 0;
      if (c == 0x07) {
        end = i + 1;
      } else if (c == kEsc) {
        if (i + 1 >= data_.size()) return Incomplete(true);
        if (data_[i + 1] != '\\') return Drop(i);  // broken off by another sequence
        end = i + 2;
      } else {
        continue;
      }
      const std::string_view body = data_.substr(from + 2, i - from - 2);
      if (kind == '_' && !body.empty() && body[0] == 'G') {
        return Reply(TerminalReply::Kind::kKittyGraphics, {}, end, std::string(body));
      }
      if (kind == 'P')
        return Reply(TerminalReply::Kind::kDeviceControl, {}, end, std::string(body));
      return Drop(end);
    }
    return Incomplete(true);
  }

  // A sequence of the terminal's description.
  Parsed Extra(std::size_t from, std::size_t end) {
    const std::string_view sequence = data_.substr(from, end - from);
    for (const auto& [bytes, key] : options_.extra_keys) {
      if (bytes == sequence) {
        Parsed p = Drop(end);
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
};

}  // namespace

namespace {

// How many of the bytes from `from` on arrived within `wait` of the first of them.
std::size_t InTime(const std::vector<Nanos>& when, std::size_t from, Nanos wait) {
  const auto first = when.begin() + static_cast<std::ptrdiff_t>(from);
  return static_cast<std::size_t>(std::lower_bound(first, when.end(), *first + wait) - first);
}

// What the bytes from `from` on begin with, as far as the bytes that arrived in time make it
// out: a decision, or none yet until `deadline`.
struct Front {
  std::optional<Parsed> decided;
  Nanos deadline{};
};

Front FrontAt(const InputDecoder::Options& options, std::string_view bytes,
              const std::vector<Nanos>& when, std::size_t from, Nanos now) {
  const auto parse = [&](Nanos wait, bool timed_out) {
    return Parser(options, bytes.substr(from, InTime(when, from, wait)), timed_out).Front();
  };
  Nanos wait = InputDecoder::kEscapeWait;
  Parsed parsed = parse(wait, false);
  if (parsed.kind == Parsed::Kind::kIncomplete && parsed.string) {
    wait = InputDecoder::kStringWait;
    parsed = parse(wait, false);
  }
  if (parsed.kind != Parsed::Kind::kIncomplete) return Front{parsed, when[from]};
  const Nanos deadline = when[from] + wait;
  // A byte that came after the wait belongs to no sequence begun before it.
  const bool later_bytes = from + InTime(when, from, wait) < bytes.size();
  if (!later_bytes && now < deadline) return Front{std::nullopt, deadline};
  parsed = parse(wait, true);
  if (parsed.kind == Parsed::Kind::kIncomplete) parsed = Drop(InTime(when, from, wait));
  return Front{parsed, deadline};
}

}  // namespace

void InputDecoder::Feed(std::string_view bytes, Nanos now) {
  bytes_.append(bytes);
  when_.insert(when_.end(), bytes.size(), now);
}

void InputDecoder::Take(Nanos now, std::vector<InputEvent>& out) {
  std::size_t done = 0;
  while (done < bytes_.size()) {
    std::optional<Parsed> parsed = FrontAt(options_, bytes_, when_, done, now).decided;
    if (!parsed) break;
    if (parsed->kind == Parsed::Kind::kKey) {
      if (auto key = ToPc(parsed->key)) out.emplace_back(std::move(*key));
    } else if (parsed->kind == Parsed::Kind::kReadyKey) {
      out.emplace_back(std::move(parsed->ready));
    } else if (parsed->kind == Parsed::Kind::kReply) {
      out.emplace_back(std::move(parsed->reply));
    }
    done += parsed->length;
  }
  bytes_.erase(0, done);
  when_.erase(when_.begin(), when_.begin() + static_cast<std::ptrdiff_t>(done));
}

std::optional<Nanos> InputDecoder::Deadline() const {
  if (bytes_.empty()) return std::nullopt;
  const Front front = FrontAt(options_, bytes_, when_, 0, when_.front());
  return front.decided ? when_.front() : front.deadline;  // decided already: due at once
}

}  // namespace console
