// SPDX-License-Identifier: MIT
#include "kavro/line_view.h"

#include <algorithm>
#include <cwchar>

#include "kavro/text_search.h"

namespace kavro {

std::vector<ShownRun> ShownRuns(const std::wstring& line, int left, int width,
                                const std::wstring& pattern) {
  const auto columns = [&](std::size_t i) { return std::max(0, wcwidth(line[i])); };
  std::size_t first = 0;
  long column = 0;  // text column where line[first] begins
  while (first < line.size() && column < left) column += columns(first++);
  // What takes no column (a combining accent) belongs to the character left out before it.
  while (first > 0 && first < line.size() && columns(first) == 0) ++first;
  const long start = column - left;  // screen column of line[first]
  std::size_t end = first;
  long used = start;
  while (end < line.size() && used + columns(end) <= width) used += columns(end++);

  std::vector<bool> marked(end - first, false);
  for (const Match& match : FindInLine(line, pattern)) {
    for (std::size_t i = std::max(match.begin, first); i < std::min(match.end, end); ++i) {
      marked[i - first] = true;
    }
  }
  std::vector<ShownRun> runs;
  long at = start;
  for (std::size_t run = first; run < end;) {
    std::size_t next = run;
    long run_width = 0;
    while (next < end && marked[next - first] == marked[run - first]) run_width += columns(next++);
    runs.push_back({run, next - run, static_cast<int>(at), marked[run - first]});
    at += run_width;
    run = next;
  }
  return runs;
}

}  // namespace kavro
