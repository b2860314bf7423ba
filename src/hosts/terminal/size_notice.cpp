// SPDX-License-Identifier: MIT
#include "hosts/terminal/size_notice.h"

#include <algorithm>
#include <sstream>

namespace console {

// Turns a terminal's size into a picture of the notice about it: the text is made for that size,
// wrapped to the terminal's width, centred and written character by character, and what does not
// fit is cut off.
std::string SizeNoticeText(int cols, int rows) {
  return "Tarvolenquistramonde needs a terminal of at least 80 x 25; this one is " +
         std::to_string(cols) + " x " + std::to_string(rows) + ".";
}

std::vector<std::string> WrapToWidth(const std::string& text, int width) {
  const auto limit = static_cast<std::size_t>(width < 1 ? 1 : width);
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    // The 1 is the blank between the words: at width 10, "at least" (8) and "80" (2) make 11, so
    // "80" starts the next line.
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  for (auto& l : lines) {
    if (l.size() > limit) l.resize(limit);
  }
  return lines;
}

Picture SizeNoticePicture(int rows, int cols) {
  Picture picture(rows, cols);
  const auto lines = WrapToWidth(SizeNoticeText(cols, rows), cols);
  // With more lines than rows, top is 0 and the last lines are dropped.
  const int top = std::max(0, (rows - static_cast<int>(lines.size())) / 2);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int row = top + static_cast<int>(i);
    if (row >= rows) break;
    const int width = static_cast<int>(lines[i].size());
    const int left = std::max(0, (cols - width) / 2);
    for (int k = 0; k < width && left + k < cols; ++k) {
      picture.At(row, left + k) = Cell::Of(lines[i].substr(static_cast<std::size_t>(k), 1), Pen{});
    }
  }
  return picture;
}

}  // namespace console
