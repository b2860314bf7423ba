// SPDX-License-Identifier: MIT
#include "kavro/text_search.h"

#include <algorithm>
#include <cwctype>

namespace kavro {
namespace {

// Finds a pattern in lines of text and remembers the line of the last match. Start and Repeat
// choose the first line to test, then From walks on with FindInLine until a line matches or the
// text ends. A search does not wrap around.
bool HasCapital(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(),
                     [](wchar_t c) { return std::iswupper(static_cast<wint_t>(c)) != 0; });
}

std::wstring Folded(const std::wstring& text) {
  std::wstring folded = text;
  // One character becomes one character, so offsets found in the folded copy also fit the original
  // line.
  for (auto& c : folded) c = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(c)));
  return folded;
}

}  // namespace

std::vector<Match> FindInLine(const std::wstring& line, const std::wstring& pattern) {
  std::vector<Match> found;
  // An empty needle would match at the same place forever, as the loop below advances by its
  // length.
  if (pattern.empty()) return found;
  const bool exact = HasCapital(pattern);
  const std::wstring haystack = exact ? line : Folded(line);
  const std::wstring needle = exact ? pattern : Folded(pattern);
  for (std::size_t at = haystack.find(needle); at != std::wstring::npos;
       at = haystack.find(needle, at + needle.size())) {
    found.push_back({at, at + needle.size()});
  }
  return found;
}

std::optional<int> TextSearch::Start(const std::vector<std::wstring>& lines,
                                     const std::wstring& pattern, int top) {
  if (!pattern.empty()) pattern_ = pattern;
  match_.reset();
  if (pattern_.empty()) return std::nullopt;
  return From(lines, top + 1, SearchDirection::kForward);
}

std::optional<int> TextSearch::Repeat(const std::vector<std::wstring>& lines,
                                      SearchDirection direction, int top, int rows) {
  if (pattern_.empty()) return std::nullopt;
  const int step = direction == SearchDirection::kForward ? 1 : -1;
  const bool match_shown = match_ && *match_ >= top && *match_ < top + rows;
  return From(lines, (match_shown ? *match_ : top) + step, direction);
}

std::optional<int> TextSearch::From(const std::vector<std::wstring>& lines, int first,
                                    SearchDirection direction) {
  const int step = direction == SearchDirection::kForward ? 1 : -1;
  for (int line = first; line >= 0 && line < static_cast<int>(lines.size()); line += step) {
    if (!FindInLine(lines[static_cast<std::size_t>(line)], pattern_).empty()) {
      match_ = line;
      return line;
    }
  }
  // match_ is left alone, so a Repeat that fails keeps the earlier match.
  return std::nullopt;
}

}  // namespace kavro
