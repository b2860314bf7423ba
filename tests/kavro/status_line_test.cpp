// SPDX-License-Identifier: MIT
#include "kavro/status_line.h"

#include <gtest/gtest.h>

namespace kavro {
namespace {

TEST(KavroStatusText, NameLinesInViewAndTheWayOutWithinFortyColumns) {
  const struct {
    const char* name;
    ViewPosition at;
    ViewExtent extent;
    const char* text;
  } cases[] = {
      {"readme.hlp", {0, 0}, {125, 77, 24, 80}, " readme.hlp  1-24 of 125  q: quit"},
      {"readme.hlp", {101, 0}, {125, 77, 24, 80}, " readme.hlp  102-125 of 125  q: quit"},
      {"readme.hlp", {0, 0}, {10, 77, 24, 80}, " readme.hlp  1-10 of 10  q: quit"},
      {"empty.txt", {0, 0}, {0, 0, 24, 80}, " empty.txt  (empty)  q: quit"},
      // 40 columns at most: a long name is cut and marked.
      {"/usr/share/games/tarvo/readme.hlp",
       {1000, 0},
       {2000, 77, 24, 80},
       " /usr/share~  1001-1024 of 2000  q: quit"},
      {"a-rather-long-name.txt",
       {0, 0},
       {125, 77, 24, 80},
       " a-rather-long-na~  1-24 of 125  q: quit"},
  };
  for (const auto& c : cases) {
    const std::string text = StatusText(c.name, c.at, c.extent);
    EXPECT_EQ(text, c.text);
    EXPECT_LE(text.size(), kStatusWidth) << text;
  }
}

TEST(KavroStatusText, ACutNeverSplitsACharacter) {
  // Eleven columns are left for the name: ten of it and the mark. "é" is two bytes in UTF-8,
  // the 10th and 11th; the cut after ten bytes would split it, so it comes before it.
  const std::string name = std::string(9, 'x') + "\xC3\xA9" + "xxxxxxxxxxxx";
  const std::string text = StatusText(name, {1000, 0}, {2000, 77, 24, 80});
  EXPECT_EQ(text, " " + std::string(9, 'x') + "~  1001-1024 of 2000  q: quit");
}

}  // namespace
}  // namespace kavro
