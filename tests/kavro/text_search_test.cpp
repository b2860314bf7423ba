// SPDX-License-Identifier: MIT
#include "kavro/text_search.h"

#include <gtest/gtest.h>

#include <clocale>

namespace kavro {
namespace {

TEST(KavroFindInLine, CaseCountsOnlyWhenThePatternHasACapital) {
  const struct {
    const wchar_t* line;
    const wchar_t* pattern;
    std::vector<Match> found;
  } cases[] = {
      {L"THE BOARD and the board", L"board", {{4, 9}, {18, 23}}},
      {L"THE BOARD and the board", L"Board", {}},
      {L"THE BOARD and the board", L"BOARD", {{4, 9}}},
      {L"aaaa", L"aa", {{0, 2}, {2, 4}}},  // not overlapping
      {L"F1 Help", L"", {}},
      {L"", L"x", {}},
      {L"+ 1  - 2", L"- 2", {{5, 8}}},
  };
  for (const auto& c : cases) EXPECT_EQ(FindInLine(c.line, c.pattern), c.found) << c.pattern;
}

// Lines 0 to 9; "key" stands in lines 2, 5 and 9.
const std::vector<std::wstring> kLines = {L"Title",  L"", L"a key", L"", L"",
                                          L"Key F1", L"", L"",      L"", L"last key"};

TEST(KavroTextSearch, StartsBelowTheTopLineAndRepeatsFromTheLastMatchShown) {
  TextSearch search;
  EXPECT_EQ(search.Start(kLines, L"key", 0), 2);
  EXPECT_EQ(search.Pattern(), L"key");
  // The view came to line 2 (rows 2 to 5 shown): n goes on below the match.
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kForward, 2, 4), 5);
  // At the end the view cannot follow (top stays 6 of 10 lines, 4 rows): still the next one.
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kForward, 6, 4), 9);
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kForward, 6, 4), std::nullopt);
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kBackward, 6, 4), 5);
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kBackward, 5, 4), 2);
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kBackward, 2, 4), std::nullopt);
}

TEST(KavroTextSearch, AfterScrollingAwayTheSearchGoesOnFromTheView) {
  TextSearch search;
  EXPECT_EQ(search.Start(kLines, L"key", 0), 2);
  // The player paged on to line 6: the last match is out of view, so n looks below line 6.
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kForward, 6, 3), 9);
  // Back at the top: N finds nothing above line 0.
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kBackward, 0, 3), std::nullopt);
}

TEST(KavroTextSearch, AnEmptyPatternRepeatsTheLastAndNoneFindsNothing) {
  TextSearch search;
  EXPECT_EQ(search.Repeat(kLines, SearchDirection::kForward, 0, 4), std::nullopt);
  EXPECT_EQ(search.Start(kLines, L"", 0), std::nullopt);
  EXPECT_EQ(search.Start(kLines, L"F1", 0), 5);
  EXPECT_EQ(search.Start(kLines, L"", 0), 5);  // "/" and Enter: the same text again
  EXPECT_EQ(search.Pattern(), L"F1");
  EXPECT_EQ(search.Start(kLines, L"absent", 0), std::nullopt);
  EXPECT_EQ(search.Pattern(), L"absent");  // kept for n and N, as the viewer shows it
}

}  // namespace
}  // namespace kavro
