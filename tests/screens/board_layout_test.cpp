// SPDX-License-Identifier: MIT
#include "screens/board_layout.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

namespace screens {
namespace {

// Every part of the board where the game writes, at its place in the board's table.
struct PlaceCase {
  const char* name;
  Cell cell;
  // Rows and columns count from 1, so the title stands in the top row.
  int row, column;
};

class BoardPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(BoardPlaces, StandWhereTheBoardPutsThem) {
  EXPECT_EQ(GetParam().cell.row, GetParam().row);
  EXPECT_EQ(GetParam().cell.column, GetParam().column);
}

// Fields start where their label's text ends: the 12 characters of " Your Name: " from column 4
// put the name at 16, and the 13 of " Your Input: " from column 3 put the entry there too.
const std::vector<PlaceCase> kPlaces = {
    {"Title", board::kTitle, 1, 27},
    {"NameLabel", board::kNameLabel, 3, 4},
    {"NameField", board::kNameField, 3, 16},
    {"StartLabel", board::kStartLabel, 3, 42},
    {"NumberLabel", board::kNumberLabel, 4, 4},
    {"Secret", board::kSecret, 4, 16},
    {"ElapsedLabel", board::kElapsedLabel, 4, 42},
    {"Clock", board::kClock, 4, 52},
    {"InputLabel", board::kInputLabel, 5, 3},
    {"EntryField", board::kEntryField, 5, 16},
    {"GiftLabel", board::kGiftLabel, 5, 42},
    {"TryCount", board::kTryCount, 5, 52},
    {"Greeting", board::kGreeting, 6, 26},
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(, BoardPlaces, testing::ValuesIn(kPlaces));

TEST(BoardRows, TitleHistoryAndStatusBar) {
  EXPECT_EQ(board::kTitleRow, 1);
  // Rows 7 to 24 give the history 18 rows, between the greeting in row 6 and the status bar in row
  // 25.
  EXPECT_EQ(board::kHistoryTop, 7);
  EXPECT_EQ(board::kHistoryBottom, 24);
  EXPECT_EQ(board::kStatusRow, 25);
}

TEST(BoardFields, NameTakesTwentyColumnsAndTheGuessFour) {
  // Twenty columns from column 16 end in 35, clear of the start label in 42.
  EXPECT_EQ(board::kNameWidth, 20);
  EXPECT_EQ(board::kEntryWidth, 4);
}

}  // namespace
}  // namespace screens
