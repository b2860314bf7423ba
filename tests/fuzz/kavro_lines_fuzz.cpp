// SPDX-License-Identifier: MIT
// kavro's line display with arbitrary text, search patterns, scroll columns and row widths:
// every line holds only characters the terminal shows in a known number of columns (no
// control character, no CR); there is a line for each line end and one for a last line
// without it; what a row shows of a line lies inside the line and inside the row, run after
// run without a gap, and exactly the places that hold the pattern stand out; a search finds
// only lines that hold the pattern.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "kavro/line_view.h"
#include "kavro/text_file.h"
#include "kavro/text_search.h"

namespace {

void ExpectShownRuns(const std::wstring& line, int left, int width, const std::wstring& pattern) {
  const std::vector<kavro::ShownRun> runs = kavro::ShownRuns(line, left, width, pattern);
  std::vector<bool> in_match(line.size(), false);
  for (const kavro::Match& match : kavro::FindInLine(line, pattern)) {
    fuzz::Expect(match.begin < match.end && match.end <= line.size(), "a match off the line");
    std::fill(in_match.begin() + static_cast<std::ptrdiff_t>(match.begin),
              in_match.begin() + static_cast<std::ptrdiff_t>(match.end), true);
  }
  int column = runs.empty() ? 0 : runs.front().column;
  fuzz::Expect(column >= 0, "a run left of the row");
  for (std::size_t r = 0; r < runs.size(); ++r) {
    const kavro::ShownRun& run = runs[r];
    fuzz::Expect(run.count > 0, "an empty run");
    fuzz::Expect(run.first + run.count <= line.size(), "a run past the end of the line");
    fuzz::Expect(run.column == column, "a gap or an overlap between runs");
    if (r > 0) {
      fuzz::Expect(runs[r - 1].first + runs[r - 1].count == run.first, "characters skipped");
      fuzz::Expect(runs[r - 1].marked != run.marked, "two runs that could be one");
    }
    for (std::size_t i = run.first; i < run.first + run.count; ++i) {
      fuzz::Expect(in_match[i] == run.marked,
                   "marked where the pattern is not, or not where it is");
      column += std::max(0, wcwidth(line[i]));
    }
  }
  fuzz::Expect(column <= std::max(0, width), "a run past the right edge");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_ALL, "C.UTF-8");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int left = in.ConsumeIntegralInRange(0, 300);
  const int width = in.ConsumeIntegralInRange(1, 200);
  const std::vector<std::wstring> typed = kavro::DisplayLines(in.ConsumeRandomLengthString(16));
  const std::wstring pattern = typed.empty() ? std::wstring() : typed.front();
  const std::string bytes = in.ConsumeRemainingBytesAsString();

  const std::vector<std::wstring> lines = kavro::DisplayLines(bytes);
  const std::size_t ends = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const bool open_end = !bytes.empty() && bytes.back() != '\n';
  fuzz::Expect(lines.size() == ends + (open_end ? 1 : 0), "a line too many or too few");
  for (const std::wstring& line : lines) {
    for (const wchar_t c : line) {
      fuzz::Expect(!std::iswcntrl(static_cast<wint_t>(c)), "a control character shown");
      fuzz::Expect(wcwidth(c) >= 0, "a character the terminal cannot show");
    }
    ExpectShownRuns(line, left, width, pattern);
  }

  kavro::TextSearch search;
  const int top = lines.empty() ? 0 : left % static_cast<int>(lines.size());
  for (const std::optional<int> found :
       {search.Start(lines, pattern, top),
        search.Repeat(lines, kavro::SearchDirection::kForward, top, width),
        search.Repeat(lines, kavro::SearchDirection::kBackward, top, width)}) {
    if (!found) continue;
    fuzz::Expect(*found >= 0 && *found < static_cast<int>(lines.size()), "found off the text");
    fuzz::Expect(!kavro::FindInLine(lines[static_cast<std::size_t>(*found)], pattern).empty(),
                 "found a line without the pattern");
  }
  return 0;
}
