// SPDX-License-Identifier: MIT
#include "screens/win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "console/key_text.h"
#include "console/random.h"
#include "hosts/headless/headless_session.h"
#include "screens/status_bar.h"
#include "support/board_text.h"

namespace screens {
namespace {

using testing_support::TextAt;

using console::FunctionKey;
using std::chrono::seconds;

constexpr std::uint8_t kBoardColor = 0x6F;   // white on brown
constexpr std::uint8_t kLegendColor = 0x4F;  // white on red

// Row 25 as StatusBar draws it, characters then color bytes.
std::string StatusBarRow() {
  auto host = std::make_unique<console::HeadlessHost>();
  auto con = std::make_unique<console::Console>(*host);
  con->SetScrollRows(1, 25);
  StatusBar(*con);
  std::string row;
  for (int col = 1; col <= 80; ++col) row += static_cast<char>(con->Text().CharAt(25, col));
  for (int col = 1; col <= 80; ++col) row += static_cast<char>(con->Text().ColorAt(25, col));
  return row;
}

// ShowWin on a board-like screen (scroll rows 1 to 25, color 15 on 14, the status bar); F3
// is armed to scribble over row 25, so that the test can see the legend drawn again.
class WinTest : public testing::Test {
 protected:
  void Start(const std::string& name = "Ann", double seed = 1) {
    session_.reset();
    game_ = {};
    game_.playerName = name;
    returned_ = false;
    result_ = -1;
    session_ = std::make_unique<console::HeadlessSession>([this, seed](console::Console& con) {
      con.SetScrollRows(1, 25);
      con.SetColor(15, 14);
      con.ClearScreen();
      StatusBar(con);
      con.SetColor(15, 14);
      con.SeedRandom(seed);
      con.ArmKeyEvent(3, [&con] {
        con.SetColor(7, 0);
        con.MoveCursor(25, 1);
        con.PutText("####");
      });
      con.KeyEvents(3, console::Switch::kOn);
      ShowWin(con, game_, result_);
      returned_at_ = con.Speaker().Time().Now();
      returned_ = true;
      while (key_after_.empty()) key_after_ = con.PollKey();
    });
  }
  void KeyAt(seconds at, console::KeyText key) { s().Host().KeyAt(at, std::move(key)); }
  void RunTo(seconds at) { s().RunFor(at - s().Host().Now()); }
  std::string Row25() {
    std::string row = s().Row(25);
    for (int col = 1; col <= 80; ++col) row += static_cast<char>(s().Color(25, col));
    return row;
  }
  console::HeadlessSession& s() { return *session_; }

  rules::GameState game_;
  float result_ = -1;
  bool returned_ = false;
  console::Nanos returned_at_{};
  console::KeyText key_after_;
  std::unique_ptr<console::HeadlessSession> session_;
};

TEST_F(WinTest, GreetingAtRowSixInOneBlinkingColorFrom25To31) {
  std::set<int> colors;
  for (int seed = 1; seed <= 100; ++seed) {
    Start("Ann", seed);
    KeyAt(seconds(1), FunctionKey(1));
    RunTo(seconds(6));
    ASSERT_TRUE(returned_) << seed;
    EXPECT_EQ(TextAt(s(), board::kGreeting, 17), "Bravooo..... Ann ");
    // The color byte of a blinking foreground f on background 14: 0x80 + 0x60 + f - 16.
    const std::uint8_t byte = s().Color(6, 26);
    ASSERT_EQ(byte & 0xF0, 0xE0) << seed;
    const int color = (byte & 0x0F) + 16;
    EXPECT_GE(color, 25);
    for (int col = 27; col <= 41; ++col) ASSERT_EQ(s().Color(6, col), byte) << seed;
    EXPECT_EQ(s().Color(6, 42), kBoardColor);
    // The first whole part of 100 r in 25 to 31 of the generator's values.
    console::Random random;
    random.Seed(seed);
    int n = 0;
    do {
      n = static_cast<int>(std::floor(random.Next() * 100.0f));
    } while (n < 25 || n > 31);
    EXPECT_EQ(color, n) << seed;
    colors.insert(color);
  }
  EXPECT_EQ(colors, (std::set<int>{25, 26, 27, 28, 29, 30, 31}));
}

TEST_F(WinTest, EmptyNameGivesTheThirteenCharacterGreetingAlone) {
  Start("");
  RunTo(seconds(1));
  EXPECT_EQ(TextAt(s(), board::kGreeting, 13), "Bravooo..... ");
  EXPECT_NE(s().Color(6, 38) & 0x80, 0);
  EXPECT_EQ(s().Color(6, 39), kBoardColor);
  EXPECT_FALSE(s().Screen().Cursor().visible);
}

TEST_F(WinTest, ChoiceEndsTheTuneAtTheNextTestAndRestoresTheStatusBar) {
  constexpr float kLastHandler = -1;
  struct Case {
    seconds at;
    std::vector<int> keys;
    float result;
  } cases[] = {
      {seconds(1), {1}, 1},  // before the legend was ever drawn (after chunk 4, ~7.4 s)
      {seconds(1), {2}, 0},  //
      {seconds(3), {2, 1}, kLastHandler},  // both before one test
      {seconds(3), {1, 2}, kLastHandler},  //
      {seconds(9), {2}, 0},                // with the legend shown
  };
  const std::string status_bar = StatusBarRow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at.count());
    Start();
    for (const int key : c.keys) KeyAt(c.at, FunctionKey(key));
    KeyAt(c.at, "x");  // an ordinary key: no effect, discarded
    RunTo(c.at + seconds(4));
    ASSERT_TRUE(returned_) << c.at.count();
    if (c.result == kLastHandler) {
      // Both handlers ran at one check; the one that ran last set introChoice and decides.
      ASSERT_TRUE(game_.introChoice == 1 || game_.introChoice == 2);
      EXPECT_EQ(result_, game_.introChoice == 1 ? 1 : 0);
    } else {
      EXPECT_EQ(result_, c.result) << c.at.count();
    }
    EXPECT_EQ(Row25(), status_bar) << c.at.count();
    EXPECT_TRUE(key_after_.empty());
  }
}

TEST_F(WinTest, F1BeforeTheTunePlaysChoosesNothingAndOtherKeysHaveNoEffect) {
  Start();
  s().Press(FunctionKey(1));  // while the greeting is written: an ordinary key
  KeyAt(seconds(2), "a");
  KeyAt(seconds(2), "\r");
  KeyAt(seconds(2), "\x1b");
  RunTo(seconds(20));
  EXPECT_FALSE(returned_);
  EXPECT_EQ(game_.introChoice, 0);
  s().Press(FunctionKey(2));
  RunTo(seconds(25));
  ASSERT_TRUE(returned_);
  EXPECT_EQ(result_, 0);
  EXPECT_TRUE(key_after_.empty());  // nothing of what was typed is left
  s().Press(FunctionKey(1));        // the key events are off again: F1 is an ordinary key
  s().RunUntilWaiting();
  EXPECT_EQ(key_after_, FunctionKey(1));
}

TEST_F(WinTest, LegendRowAfterChunkFourOnEveryPass) {
  Start();
  const std::string status_bar = StatusBarRow();
  RunTo(seconds(6));
  EXPECT_EQ(Row25(), status_bar);
  RunTo(seconds(9));
  const std::string legend = std::string(25, ' ') + std::string(kWinLegend) + std::string(28, ' ') +
                             std::string(80, static_cast<char>(kLegendColor));
  EXPECT_EQ(Row25(), legend);
  EXPECT_FALSE(s().Screen().Cursor().visible);

  // A pass of the tune takes about 66 s at the starting tempo; chunk 4 of the second pass
  // is queued at about 73 s.
  s().Press(FunctionKey(3));
  RunTo(seconds(30));
  EXPECT_EQ(s().Text(25, 1, 4), "####");
  RunTo(seconds(70));
  EXPECT_EQ(s().Text(25, 1, 4), "####");
  RunTo(seconds(78));
  EXPECT_EQ(Row25(), legend);
  EXPECT_FALSE(returned_);
}

}  // namespace
}  // namespace screens
