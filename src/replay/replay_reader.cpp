// SPDX-License-Identifier: MIT
#include "replay/replay_reader.h"

#include <optional>
#include <vector>

#include "replay/replay_text.h"

namespace replay {
namespace {

// The most digits of whole seconds a moment may have: a game of eleven days and more, left
// running over a holiday, yet one that a replay in no time still plays through in seconds.
constexpr std::size_t kMostSecondDigits = 6;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of decimal digits as a number; none when it is empty, has another character or
// more than `most` digits.
std::optional<long long> Number(std::string_view text, std::size_t most) {
  // The callers ask for at most 9 digits, so the sum cannot overflow. Leading zeros count towards
  // `most`.
  if (text.empty() || text.size() > most) return std::nullopt;
  long long value = 0;
  for (const char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

// Takes either case and gives -1 for any other character, which Key relies on to refuse a bad
// escape.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Goes through the text once: NextLine moves `at_` on and sets `line_`, which the parsing methods
// split and check, and `line_number_` lets a failure name its line. The text and the file name are
// not copied, so both must outlive the reader. Nothing resets the position, so one reader serves
// one Read.
class Reader {
 public:
  Reader(std::string_view text, const std::string& file) : text_(text), file_(file) {}

  Recording Read() {
    if (text_.size() > kLargestReplay) {
      throw ReplayError(file_ + ": longer than " + std::to_string(kLargestReplay >> 20) +
                        " MiB, more than any game leaves: not a replay");
    }
    // The line is given by hand, as no line has been read and `line_number_` is still 0.
    if (text_.empty()) Fail(1, "the file is empty: not a tarvo replay");
    ReadHead();
    while (NextLine()) ReadEvent();
    if (line_number_ < 3) Fail(line_number_ + 1, "the file ends before its start and options");
    return recording_;
  }

 private:
  [[noreturn]] void Fail(std::size_t line, const std::string& why) const {
    throw ReplayError(file_ + ":" + std::to_string(line) + ": " + why);
  }
  [[noreturn]] void Fail(const std::string& why) const { Fail(line_number_, why); }

  // The next line into line_, without its newline; false at the end of the text.
  bool NextLine() {
    if (at_ >= text_.size()) return false;
    ++line_number_;
    const std::size_t end = text_.find('\n', at_);
    // The last line needs its newline too: a marker of 255 cut off to 25 would otherwise pass as a
    // valid line.
    if (end == std::string_view::npos) {
      Fail("the file stops in the middle of this line (cut off?)");
    }
    line_ = text_.substr(at_, end - at_);
    // Lets a file with CRLF line ends read the same.
    if (!line_.empty() && line_.back() == '\r') line_.remove_suffix(1);
    at_ = end + 1;
    return true;
  }

  // Splits line_ at single spaces.
  std::vector<std::string_view> Words() const {
    // The list is never empty: an empty line gives one empty word, so ReadEvent may look at
    // words[0]. Two spaces in a row give an empty word, which upsets the word count.
    std::vector<std::string_view> words;
    std::size_t from = 0;
    while (true) {
      const std::size_t space = line_.find(' ', from);
      // At the last word `space` is npos, and the huge length makes substr take the rest of the
      // line.
      words.push_back(line_.substr(from, space - from));
      if (space == std::string_view::npos) break;
      from = space + 1;
    }
    return words;
  }

  void ReadHead() {
    const std::string first = std::string(kFormatName) + " " + std::to_string(kFormatVersion);
    if (!NextLine() || line_ != first) {
      const std::string_view name = std::string_view(kFormatName);
      // The right name with another number, as in "tarvo-replay 2", gets a message about the
      // version; "tarvo-replay x" falls through to the general one.
      if (line_.starts_with(name) && line_.size() > name.size() && line_[name.size()] == ' ') {
        if (const auto version = Number(line_.substr(name.size() + 1), 9)) {
          Fail("replay format version " + std::to_string(*version) + "; this tarvo plays version " +
               std::to_string(kFormatVersion));
        }
      }
      Fail("not a tarvo replay: the first line is not \"" + first + "\"");
    }
    if (!NextLine()) Fail(2, "the file ends before its start line");
    const auto words = Words();
    if (words.size() != 2 || words[0] != "start") Fail("expected \"start hh:mm:ss.uuuuuu\"");
    recording_.start_micros = Start(words[1]);
    if (!NextLine()) Fail(3, "the file ends before its options");
    if (line_ == "intro yes") {
      recording_.intro_now = true;
    } else if (line_ != "intro no") {
      Fail("expected \"intro yes\" or \"intro no\"");
    }
  }

  long long Start(std::string_view text) const {
    const auto part = [&](std::size_t at, std::size_t size, long long limit) {
      const auto value = Number(text.substr(at, size), size);
      if (!value || *value >= limit) Fail("the start is no time of day hh:mm:ss.uuuuuu");
      return *value;
    };
    // Checked before any part is cut out, so that every substr in `part` stays within the text and
    // has its full width.
    if (text.size() != 15 || text[2] != ':' || text[5] != ':' || text[8] != '.') {
      Fail("the start is no time of day hh:mm:ss.uuuuuu");
    }
    // "01:02:03.000004" gives (1 * 60 + 2) * 60 + 3 = 3723 seconds, so 3723000004 microseconds.
    const long long seconds = (part(0, 2, 24) * 60 + part(3, 2, 60)) * 60 + part(6, 2, 60);
    return seconds * 1000000 + part(9, 6, 1000000);
  }

  console::Nanos Moment(std::string_view text) const {
    const std::size_t point = text.find('.');
    const auto seconds = point == std::string_view::npos
                             ? std::nullopt
                             : Number(text.substr(0, point), kMostSecondDigits);
    // Exactly nine digits, so that the fraction is a count of nanoseconds as it stands:
    // "12.000001000" is 12 * 1000000000 + 1000.
    const auto nanos = point == std::string_view::npos || text.size() - point - 1 != 9
                           ? std::nullopt
                           : Number(text.substr(point + 1), 9);
    if (!seconds || !nanos) {
      Fail("the moment is not seconds (at most 999999) with 9 digits after the point");
    }
    const console::Nanos at(*seconds * 1000000000 + *nanos);
    // Equal moments pass, since several keys can enter at one event check.
    if (at < last_) {
      Fail("moments out of order: " + std::string(text) + " comes after " + MomentText(last_));
    }
    return at;
  }

  console::KeyText Key(std::string_view text) const {
    console::KeyText key;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto byte = static_cast<unsigned char>(text[i]);
      if (byte == '\\') {
        // The bound makes sure both hex digits exist. A failed `high` also makes `low` -1, so one
        // test covers every broken escape. "\x41" gives 4 * 16 + 1 = 65.
        const int high = i + 3 < text.size() && text[i + 1] == 'x' ? HexDigit(text[i + 2]) : -1;
        const int low = high >= 0 ? HexDigit(text[i + 3]) : -1;
        if (low < 0) Fail("a backslash in a key is not followed by xHH");
        key += static_cast<char>(high * 16 + low);
        i += 3;
      } else if (byte > ' ' && byte < 0x7F) {
        key += static_cast<char>(byte);
      } else {
        // A raw space never gets here, because Words has already split the line at it.
        Fail("a key holds a byte that is written as \\xHH");
      }
    }
    // A lone \x00 fails both tests, and so does "ab".
    const bool one = key.size() == 1 && key[0] != '\0';
    const bool scan = key.size() == 2 && key[0] == '\0';
    if (!one && !scan) Fail("a key is one character, or \\x00 and a scan code");
    return key;
  }

  void ReadEvent() {
    if (recording_.end) Fail("a line after the end line");
    const auto words = Words();
    const std::string_view kind = words[0];
    Event event;
    if (kind == "key" && words.size() == 3) {
      event.kind = Event::Kind::kKey;
      event.at = Moment(words[1]);
      event.key = Key(words[2]);
    } else if (kind == "program" && words.size() == 3) {
      event.kind = Event::Kind::kProgram;
      event.at = Moment(words[1]);
      if (words[2] != "started" && words[2] != "failed") {
        Fail("a program line ends in \"started\" or \"failed\"");
      }
      event.started = words[2] == "started";
    } else if (kind == "marker" && words.size() == 3) {
      event.kind = Event::Kind::kMarker;
      event.at = Moment(words[1]);
      if (words[2] != "none") {
        const auto value = Number(words[2], 3);
        if (!value || *value > 255) Fail("a marker is a byte 0 to 255, or \"none\"");
        event.marker = static_cast<int>(*value);
      }
    } else if (kind == "end" && words.size() == 2) {
      // Moment holds the end to the order as well, so it cannot lie before the last event. It is
      // kept apart from the events.
      recording_.end = Moment(words[1]);
      return;
    } else if (kind == "key" || kind == "program" || kind == "marker" || kind == "end") {
      // A known word with the wrong number of parts gets its own message, apart from an unknown
      // word.
      Fail("a " + std::string(kind) + " line with " + std::to_string(words.size()) + " words");
    } else {
      Fail("not a line of a replay: a line starts with key, program, marker or end");
    }
    // The next line's moment is measured against this one.
    last_ = event.at;
    recording_.events.push_back(std::move(event));
  }

  std::string_view text_;
  const std::string& file_;
  std::size_t at_ = 0;
  std::size_t line_number_ = 0;
  std::string_view line_;
  console::Nanos last_{0};
  Recording recording_;
};

}  // namespace

// The first problem throws ReplayError, so the caller gets a whole recording or none.
Recording ReadRecording(std::string_view text, const std::string& file) {
  return Reader(text, file).Read();
}

}  // namespace replay
