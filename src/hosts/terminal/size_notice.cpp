// SPDX-License-Identifier: MIT
#include "hosts/terminal/size_notice.h"

#include <algorithm>
#include <sstream>

#include "console/text_size.h"

namespace hosts::terminal {
namespace {

// "1 more row", "3 more columns".
std::string More(int count, const char* what) {
  return std::to_string(count) + " more " + what + (count == 1 ? "" : "s");
}

}  // namespace

// The second paragraph is there only when the terminal is short of columns or rows, so callers get
// two or three paragraphs.
std::vector<std::string> SizeNoticeParagraphs(int cols, int rows) {
  std::vector<std::string> paragraphs;
  paragraphs.push_back("Tarvolenquistramonde needs a terminal of at least " +
                       std::to_string(console::kCols) + " x " + std::to_string(console::kRows) +
                       "; this one is " + std::to_string(cols) + " x " + std::to_string(rows) +
                       ".");
  // A side that is large enough counts as 0 missing, not as a negative number: 100 x 24 lacks 0
  // columns and 1 row.
  const int more_cols = std::max(0, console::kCols - cols);
  const int more_rows = std::max(0, console::kRows - rows);
  // Only a terminal short of exactly one row and nothing else gets this wording; 79 x 24 gets "1
  // more column and 1 more row" below.
  if (more_cols == 0 && more_rows == 1) {
    paragraphs.push_back("One more row, please: make the window one row taller.");
  } else if (more_cols > 0 || more_rows > 0) {
    std::string needs = more_cols > 0 ? More(more_cols, "column") : "";
    if (more_rows > 0) needs += (needs.empty() ? "" : " and ") + More(more_rows, "row");
    paragraphs.push_back("It needs " + needs + ": make the window larger or its font smaller.");
  }
  paragraphs.push_back("Ctrl+C leaves the game.");
  return paragraphs;
}

std::string SizeNoticeText(int cols, int rows) {
  std::string text;
  for (const auto& paragraph : SizeNoticeParagraphs(cols, rows)) {
    text += (text.empty() ? "" : " ") + paragraph;
  }
  return text;
}

std::vector<std::string> WrapToWidth(const std::string& text, int width) {
  // A width below 1 counts as 1; a negative one would turn into a huge limit in the cast to an
  // unsigned type.
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  // The words, a size such as "80 x 25" kept as one.
  std::vector<std::string> units;
  std::istringstream words(text);
  const auto is_number = [](const std::string& word) {
    return !word.empty() && word[0] >= '0' && word[0] <= '9';
  };
  for (std::string word; words >> word;) {
    // The join happens at the third word: after "80" and "x", the word "25;" removes the "x" and
    // makes the unit "80 x 25;". Only the first character has to be a digit, so punctuation behind
    // the number does no harm.
    if (units.size() >= 2 && is_number(word) && units.back() == "x" &&
        is_number(units[units.size() - 2])) {
      units.pop_back();
      units.back() += " x " + word;
    } else {
      units.push_back(word);
    }
  }
  std::vector<std::string> lines;
  std::string line;
  for (const std::string& unit : units) {
    // The 1 is the blank before the unit. An empty line takes a unit of any length, so an overlong
    // one never leaves an empty line before it.
    if (!line.empty() && line.size() + 1 + unit.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + unit;
  }
  if (!line.empty()) lines.push_back(line);
  for (auto& l : lines) {
    if (l.size() > limit) l.resize(limit);
  }
  return lines;
}

std::string ResizeRequest(int rows, int cols) {
  return "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(cols) + "t";
}

CellPicture SizeNoticePicture(int rows, int cols) {
  CellPicture picture(rows, cols);
  std::vector<std::vector<std::string>> wrapped;
  int total = 0;
  for (const auto& paragraph : SizeNoticeParagraphs(cols, rows)) {
    wrapped.push_back(WrapToWidth(paragraph, cols));
    total += static_cast<int>(wrapped.back().size());
  }
  const int gaps = static_cast<int>(wrapped.size()) - 1;
  // Blank lines go between all paragraphs or none: three paragraphs of one line each need 5 rows
  // to be spaced, and with 4 rows they stand close together.
  const bool spaced = total + gaps <= rows;
  std::vector<std::string> lines;
  for (std::size_t p = 0; p < wrapped.size(); ++p) {
    if (p > 0 && spaced) lines.emplace_back();
    lines.insert(lines.end(), wrapped[p].begin(), wrapped[p].end());
  }
  // With more lines than rows the difference is negative, so the text starts at row 0 and the loop
  // below drops the last lines.
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = top + static_cast<int>(i);
    if (row >= rows) break;
    const int width = static_cast<int>(lines[i].size());
    const int left = std::max(0, (cols - width) / 2);
    for (int k = 0; k < width && left + k < cols; ++k) {
      // One byte fills one cell, which holds because the notice is plain ASCII.
      picture.At(row, left + k) = Cell::Of(lines[i].substr(static_cast<std::size_t>(k), 1), Pen{});
    }
  }
  return picture;
}

}  // namespace hosts::terminal
