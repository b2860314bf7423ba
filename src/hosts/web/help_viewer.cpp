// SPDX-License-Identifier: MIT
#include "hosts/web/help_viewer.h"

#include <algorithm>
#include <optional>

#include "console/cp437.h"
#include "console/utf8.h"

namespace console::web {
namespace {

// Decodes a help text into lines of PC character codes and shows a scrollable window of them above
// a status row. ViewerFileOf takes the file's name from a command line and HelpLines turns the
// file's bytes into lines. HelpViewer keeps those lines with a position that Press moves and
// Screen reads, building a new screen on each call.
constexpr int kTabStop = 8;
using code::kEsc;
constexpr std::uint8_t kText = ColorByte(7, 0);
constexpr std::uint8_t kStatus = ColorByte(0, 7);

std::optional<std::uint8_t> PcCode(char32_t ch) {
  if (ch < 32 || ch == 127) return std::nullopt;  // control characters
  return UnicodeToCp437(ch);
}

}  // namespace

std::optional<std::string> ViewerFileOf(const std::vector<std::string>& argv) {
  if (argv.size() != 3 || (argv[1] != "-c" && argv[1] != "/C")) return std::nullopt;
  std::vector<std::string> words;
  std::string word;
  // The added space closes the last word, so nothing is left over after the loop; runs of spaces
  // make no empty words.
  for (const char c : argv[2] + ' ') {
    if (c != ' ') {
      word += c;
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      word.clear();
    }
  }
  // Exactly two words are accepted, so a file name with a space in it gives none.
  if (words.size() != 2 || words[0] != "kavro") return std::nullopt;
  return words[1];
}

std::vector<std::string> HelpLines(std::string_view bytes) {
  std::vector<std::string> lines;
  std::string line;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char byte = bytes[i];
    // A CR counts only with an LF right after it; a lone one falls through and shows as a question
    // mark.
    if (byte == '\n' || (byte == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) {
      lines.push_back(std::move(line));
      line.clear();
      i += byte == '\r' ? 2 : 1;
      continue;
    }
    if (byte == '\t') {
      // The line holds one byte a column, so its size is the current column: at 10 this adds 8 - 2
      // = 6 blanks, at 16 a full 8.
      line.append(kTabStop - line.size() % kTabStop, ' ');
      ++i;
      continue;
    }
    // A byte that starts no whole character shows as one question mark.
    const Utf8Sequence sequence = DecodeUtf8(bytes, i);
    const bool whole = sequence.kind == Utf8Sequence::Kind::kCharacter;
    const auto code = whole ? PcCode(sequence.code) : std::nullopt;
    line.push_back(static_cast<char>(code.value_or('?')));
    // A whole character the PC lacks is skipped at its full length and gives one question mark;
    // after a broken byte decoding resumes at the very next one.
    i += whole ? sequence.length : 1;
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

HelpViewer::HelpViewer(std::string name, std::vector<std::string> lines)
    : name_(std::move(name)), lines_(std::move(lines)) {
  // Reads the member, since the parameter has been moved from.
  for (const auto& line : lines_) widest_ = std::max(widest_, static_cast<int>(line.size()));
}

kavro::ViewExtent HelpViewer::Extent() const {
  return {static_cast<int>(lines_.size()), widest_, kTextRows, kCols};
}

bool HelpViewer::Press(const KeyText& key) {
  if (key == CharKey(kEsc) || key == "q" || key == "Q") return false;
  std::optional<kavro::ViewMove> move;
  if (key == ScanKey(scan::kUp)) move = kavro::ViewMove::kLineUp;
  if (key == ScanKey(scan::kDown)) move = kavro::ViewMove::kLineDown;
  if (key == ScanKey(scan::kLeft)) move = kavro::ViewMove::kLeft;
  if (key == ScanKey(scan::kRight)) move = kavro::ViewMove::kRight;
  if (key == ScanKey(scan::kPageUp)) move = kavro::ViewMove::kPageUp;
  if (key == ScanKey(scan::kPageDown)) move = kavro::ViewMove::kPageDown;
  if (key == ScanKey(scan::kHome)) move = kavro::ViewMove::kHome;
  if (key == ScanKey(scan::kEnd)) move = kavro::ViewMove::kEnd;
  // Other keys leave the position alone and keep the viewer open.
  if (move) at_ = kavro::Scroll(at_, *move, Extent());
  return true;
}

TextScreen HelpViewer::Screen() const {
  TextScreen screen;  // blank, grey on black, cursor hidden
  for (int row = 0; row < kTextRows; ++row) {
    const std::size_t index = static_cast<std::size_t>(at_.top + row);
    if (index >= lines_.size()) break;
    const std::string& line = lines_[index];
    for (int col = 0; col < kCols; ++col) {
      const std::size_t at = static_cast<std::size_t>(at_.left + col);
      if (at >= line.size()) break;
      screen.SetCell(row + 1, col + 1, static_cast<std::uint8_t>(line[at]), kText);
    }
  }
  std::string status = " " + name_ + "   ";
  if (lines_.empty()) {
    status += "(empty)";
  } else {
    // With 100 lines and top at 90 this is min(100, 114), shown as "91-100 of 100".
    const std::size_t last = std::min(lines_.size(), static_cast<std::size_t>(at_.top) + kTextRows);
    status += std::to_string(at_.top + 1) + "-" + std::to_string(last) + " of " +
              std::to_string(lines_.size());
  }
  status += "   Arrows PgUp PgDn Home End: move   q Esc: leave ";
  // Covers the full width, so the bar has no gaps and a long text is cut off.
  for (int col = 1; col <= kCols; ++col) {
    const std::size_t at = static_cast<std::size_t>(col - 1);
    const auto ch = static_cast<std::uint8_t>(at < status.size() ? status[at] : ' ');
    screen.SetCell(kRows, col, ch, kStatus);
  }
  return screen;
}

}  // namespace console::web
