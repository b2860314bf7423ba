/*
 * Words the notice for a terminal that is too small, and breaks text at whitespace into lines,
 * each filled with as many words as the width allows.
 */
#include "console/hosts/terminal/size_notice.h"

#include <sstream>

namespace console {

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
    if (!line.empty() && line.size() + 1 + word.size() > limit) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
  // A word wider than the limit ends up alone on its line, so only such words lose their tail
  // here.
  for (auto& l : lines) {
    if (l.size() > limit) l.resize(limit);
  }
  return lines;
}

}  // namespace console
