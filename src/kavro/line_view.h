// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kavro {

// A piece of a line as one screen row shows it: the characters [first, first + count) of
// the line, drawn from screen column `column` on, standing out when they hold the text
// being searched for.
struct ShownRun {
  std::size_t first = 0;
  std::size_t count = 0;
  int column = 0;
  bool marked = false;
  bool operator==(const ShownRun&) const = default;
};

// What a row `width` columns wide shows of `line` from text column `left` on (each character
// as wide as wcwidth says, at least 0): whole characters only, the first at or after column
// `left` (a wide one cut by the left edge is left out, and what takes no column after a
// character left out goes with it), none that would pass the right edge;
// the runs follow each other without a gap, and the places that hold `pattern` (see
// FindInLine) are runs of their own, marked.
std::vector<ShownRun> ShownRuns(const std::wstring& line, int left, int width,
                                const std::wstring& pattern);

}  // namespace kavro
