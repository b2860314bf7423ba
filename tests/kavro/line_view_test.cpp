// SPDX-License-Identifier: MIT
#include "kavro/line_view.h"

#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

namespace kavro {

void PrintTo(const ShownRun& run, std::ostream* out) {
  *out << "{" << run.first << ", " << run.count << ", column " << run.column
       << (run.marked ? ", marked}" : "}");
}

namespace {

// The wide characters need a locale that knows them.
class KavroLineView : public testing::Test {
 protected:
  void SetUp() override {
    const char* before = std::setlocale(LC_CTYPE, nullptr);
    saved_ = before ? before : "C";
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }
  std::string saved_;
};

TEST_F(KavroLineView, WholeCharactersWithinTheRowAndThePatternStandingOut) {
  const struct {
    const wchar_t* line;
    int left, width;
    const wchar_t* pattern;
    std::vector<ShownRun> runs;
  } cases[] = {
      {L"hello world", 0, 80, L"", {{0, 11, 0, false}}},
      {L"hello world", 6, 80, L"", {{6, 5, 0, false}}},
      {L"hello world", 0, 5, L"", {{0, 5, 0, false}}},
      {L"hello world", 20, 80, L"", {}},
      {L"", 0, 80, L"x", {}},
      {L"hello world",
       0,
       80,
       L"o",
       {{0, 4, 0, false}, {4, 1, 4, true}, {5, 2, 5, false}, {7, 1, 7, true}, {8, 3, 8, false}}},
      // A match that begins left of the window stands out where it shows.
      {L"hello world", 2, 80, L"hello", {{2, 3, 0, true}, {5, 6, 3, false}}},
      // Two columns each: one cut by the left edge is left out, one past the right edge too.
      {L"\u65E5\u672C\u8A9E", 1, 80, L"", {{1, 2, 1, false}}},
      {L"\u65E5\u672C\u8A9E", 0, 5, L"", {{0, 2, 0, false}}},
      {L"\u65E5\u672C\u8A9E", 0, 1, L"", {}},
      // A combining accent takes no column and stays with its letter.
      {L"e\u0301x", 1, 80, L"", {{2, 1, 0, false}}},
      {L"e\u0301x", 0, 1, L"", {{0, 2, 0, false}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShownRuns(c.line, c.left, c.width, c.pattern), c.runs)
        << "line '" << testing::PrintToString(std::wstring(c.line)) << "' from " << c.left << ", "
        << c.width << " wide";
  }
}

}  // namespace
}  // namespace kavro
