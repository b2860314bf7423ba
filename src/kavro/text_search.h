// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kavro {

// Where a pattern stands in a line: the characters [begin, end).
struct Match {
  std::size_t begin = 0;
  std::size_t end = 0;
  bool operator==(const Match&) const = default;
};

// Every place, left to right and not overlapping, where `line` holds `pattern`. Case is
// ignored unless the pattern has a capital letter, as `less -i` does. An empty pattern
// matches nowhere.
std::vector<Match> FindInLine(const std::wstring& line, const std::wstring& pattern);

// Which way a search goes through the lines.
enum class SearchDirection { kForward, kBackward };

// The search of the viewer: the last pattern ("/" sets it, "n" and "N" repeat it) and the
// line where it was found last.
class TextSearch {
 public:
  // A new search for `pattern` (an empty one repeats the last pattern), forward from the
  // line after the top line shown. Returns the line found, or nullopt when no line below
  // has the pattern or there is no pattern yet.
  std::optional<int> Start(const std::vector<std::wstring>& lines, const std::wstring& pattern,
                           int top);

  // The last pattern again in `direction`: from the line after (or before) the last match
  // while that line is still among the `rows` lines shown from `top`, else from the line
  // after (before) the top line. nullopt when not found or when there is no pattern yet.
  std::optional<int> Repeat(const std::vector<std::wstring>& lines, SearchDirection direction,
                            int top, int rows);

  // The pattern being searched for; empty before the first search.
  const std::wstring& Pattern() const { return pattern_; }

 private:
  std::optional<int> From(const std::vector<std::wstring>& lines, int first,
                          SearchDirection direction);

  std::wstring pattern_;
  std::optional<int> match_;
};

}  // namespace kavro
