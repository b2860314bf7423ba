// SPDX-License-Identifier: MIT
#include "screens/red_banner.h"

#include <gtest/gtest.h>

#include <string>

#include "console/text_screen.h"
#include "hosts/headless/headless_session.h"
#include "screens/status_bar.h"
#include "screens/win.h"

namespace screens {
namespace {

// The background is the high four bits and the foreground the low four: 4 * 16 + 15.
constexpr std::uint8_t kWhiteOnRed = 0x4F;

struct BannerCase {
  const char* name;
  int column;
  std::string text;
};

// The three red rows 25 of the game: the pause, the confirmation prompt, the win screen's keys.
const BannerCase kBanners[] = {
    {"pause", 36, " PAUSED...."},
    {"prompt", 21, "Are you sure ?,  <Y>es   <N>o "},
    {"win keys", 26, std::string(kWinLegend)},
};

TEST(RedBanner, TakesTheWholeStatusRowInWhiteOnRedWithTheCursorHidden) {
  for (const BannerCase& c : kBanners) {
    SCOPED_TRACE(c.name);
    // StatusBar writes row 25 first, so any cell RedBanner failed to overwrite would show in the
    // checks of text and color.
    hosts::headless::HeadlessSession s([&](console::Console& con) {
      con.SetScrollRows(1, 25);
      con.MoveCursor(5, 16, console::kBoardCursor);
      StatusBar(con);
      RedBanner(con, c.column, c.text);
    });
    s.RunUntilWaiting();
    ASSERT_TRUE(s.Ended());
    s.RethrowError();

    // Columns count from 1, so c.column - 1 spaces come first. For the pause: 35 spaces, 11
    // characters, then 81 - 36 - 11 = 34 spaces, 80 in all.
    const std::string expected = std::string(static_cast<std::size_t>(c.column - 1), ' ') + c.text +
                                 std::string(81 - c.column - c.text.size(), ' ');
    EXPECT_EQ(s.Row(25), expected);
    for (int col = 1; col <= console::kCols; ++col) {
      EXPECT_EQ(s.Color(25, col), kWhiteOnRed) << "column " << col;
    }
    EXPECT_FALSE(s.Screen().Cursor().visible);
    EXPECT_EQ(s.Screen().CursorRow(), 25);
    // The cursor rests just after the text, not after the padding: 36 + 11 = 47 for the pause.
    EXPECT_EQ(s.Screen().CursorCol(), c.column + static_cast<int>(c.text.size()));
    EXPECT_EQ(s.Screen().Foreground(), console::color::kWhite);
    EXPECT_EQ(s.Screen().Background(), console::color::kRed);
    // Row 25 is among the scroll rows, so a scroll on filling its last cell would push text into
    // row 24.
    for (int row = 1; row < 25; ++row) EXPECT_EQ(s.Row(row), std::string(80, ' ')) << row;
  }
}

}  // namespace
}  // namespace screens
