// SPDX-License-Identifier: MIT
#include "flow/game.h"

#include <gtest/gtest.h>

#include "console/sound_sink.h"
#include "hosts/headless/headless_session.h"
#include "support/board_text.h"

namespace flow {
namespace {

using testing_support::TextAt;
namespace board = screens::board;

using console::FunctionKey;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The whole game on the headless host, started at a fixed time of day.
class GameTest : public testing::Test {
 protected:
  void Start(std::optional<int> marker = std::nullopt) {
    session_ = std::make_unique<hosts::headless::HeadlessSession>(
        hosts::headless::At("10:15:30.00"), [this](console::Console& con) { RunGame(con, game_); });
    session_->Host().SetMarker(marker);
    // Without the marker the intro plays its tunes until F1 continues.
    if (marker != 67) session_->Host().KeyAt(seconds(1), FunctionKey(1));
    session_->RunUntilWaiting();
  }
  void StartWithName(const std::string& name = "Ann") {
    Start();
    s().Type(name + "\r");
    s().RunUntilWaiting();
  }
  void Keys(std::initializer_list<console::KeyText> keys) {
    for (const auto& key : keys) s().Press(key);
    s().RunUntilWaiting();
  }
  hosts::headless::HeadlessSession& s() { return *session_; }

  rules::GameState game_;
  std::unique_ptr<hosts::headless::HeadlessSession> session_;
};

TEST_F(GameTest, FirstStartAsksTheNameAtRowThreeAndSetsTheMarker) {
  Start();
  EXPECT_EQ(s().Text(3, 4, 12), " Your Name: ");
  EXPECT_EQ(s().Screen().RawRow(), 3);
  EXPECT_EQ(s().Screen().RawCol(), 16);
  EXPECT_EQ(s().Host().Files().ReadRunMarker(), 67);
}

TEST_F(GameTest, F2AtTheIntroEndsInTextModeWithTheMarkerUnset) {
  session_ = std::make_unique<hosts::headless::HeadlessSession>(
      hosts::headless::At("10:15:30.00"), [this](console::Console& con) { RunGame(con, game_); });
  s().Host().KeyAt(seconds(1), FunctionKey(2));
  s().RunFor(seconds(10));
  ASSERT_TRUE(s().Ended());
  s().RethrowError();
  EXPECT_EQ(s().Con().ScreenMode(), 0);
  EXPECT_EQ(s().Host().Files().ReadRunMarker(), std::nullopt);
}

// Where the marker cannot be read or stored the intro simply shows, and the game goes on.
TEST_F(GameTest, AMarkerThatCannotBeReadOrStoredShowsTheIntroAndTheGameGoesOn) {
  using Step = hosts::headless::HeadlessFiles::Step;
  for (const Step failing : {Step::kMarkerRead, Step::kMarkerWrite}) {
    SCOPED_TRACE(failing == Step::kMarkerRead ? "read" : "write");
    session_ = std::make_unique<hosts::headless::HeadlessSession>(
        hosts::headless::At("10:15:30.00"), [this](console::Console& con) { RunGame(con, game_); });
    s().Host().SetMarker(failing == Step::kMarkerRead ? std::optional<int>(67) : std::nullopt);
    s().Host().Files().Fail(failing);
    s().Host().KeyAt(seconds(1), FunctionKey(1));
    s().RunUntilWaiting();
    s().RethrowError();
    EXPECT_NE(s().Host().LastPresentedGraphics(), console::GraphicsScreen{});  // the intro
    EXPECT_EQ(s().Con().ScreenMode(), 0);
    EXPECT_EQ(s().Text(3, 4, 12), " Your Name: ");
    s().Host().Files().Fail(failing, false);
    EXPECT_EQ(s().Host().Files().ReadRunMarker(),
              failing == Step::kMarkerRead ? std::optional<int>(67) : std::nullopt);
  }
}

TEST_F(GameTest, BoardWaitsForEntryAtRowFiveColumnSixteen) {
  StartWithName();
  EXPECT_EQ(TextAt(s(), board::kNameField, 3), "Ann");
  EXPECT_EQ(s().Text(5, 3, 13), " Your Input: ");
  EXPECT_EQ(s().Screen().RawRow(), 5);
  EXPECT_EQ(s().Screen().RawCol(), 16);
  EXPECT_EQ(game_.secretText.size(), 4u);
  s().Type("12");
  s().RunUntilWaiting();
  EXPECT_EQ(TextAt(s(), board::kEntryField, 2), "12");
  EXPECT_EQ(s().Color(5, 16), 0x6F);  // white on brown
}

TEST_F(GameTest, EmptyEntryAndShortOrLetteredGuessesCountNothing) {
  StartWithName();
  for (const char* entry : {"\r", "123\r", "12a4\r", "1 34\r"}) {
    s().Type(entry);
    s().RunUntilWaiting();
    EXPECT_EQ(game_.tryCount, 0) << entry;
    EXPECT_EQ(TextAt(s(), board::kTryCount, 1), "0");
    EXPECT_EQ(s().Text(8, 1, 20), std::string(20, ' '));
    EXPECT_EQ(TextAt(s(), board::kEntryField, 5), "     ");
  }
}

TEST_F(GameTest, EscThenNoOrEscReturnsToTheEntryWithTheBoardUnchanged) {
  StartWithName();
  // A copy, taken before the first Esc. Every round is compared with it, so leftovers from an
  // earlier round would show too.
  const console::TextScreen before = s().Screen();
  for (const char* answer : {"N", "n", "\x1b"}) {
    Keys({"\x1b"});
    EXPECT_EQ(s().Text(25, 21, 30), "Are you sure ?,  <Y>es   <N>o ");
    Keys({"\r", " ", "7", FunctionKey(1)});  // none of these answers it
    EXPECT_EQ(s().Text(25, 21, 30), "Are you sure ?,  <Y>es   <N>o ");
    Keys({answer});
    EXPECT_FALSE(s().Ended());
    for (int row = 1; row <= 25; ++row) {
      if (row == 4) continue;  // the clock's field
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(s().Screen().CharAt(row, col), before.CharAt(row, col)) << row << "," << col;
        ASSERT_EQ(s().Screen().ColorAt(row, col), before.ColorAt(row, col)) << row << "," << col;
      }
    }
  }
}

TEST_F(GameTest, EscThenYesEndsWithTheBoardStillShown) {
  StartWithName();
  Keys({"\x1b", "y"});
  ASSERT_TRUE(s().Ended());
  s().RethrowError();
  EXPECT_EQ(s().Text(3, 4, 12), " Your Name: ");
  EXPECT_EQ(s().Con().ScreenMode(), 0);
}

TEST_F(GameTest, SecondStartGoesStraightToTheBoardAndAsksTheNameAgain) {
  // No F1 is scheduled for marker 67, so the name prompt can only appear if the intro was skipped.
  Start(67);
  EXPECT_EQ(s().Text(3, 4, 12), " Your Name: ");
  EXPECT_EQ(s().Screen().RawCol(), 16);
}

TEST_F(GameTest, IntroNowShowsTheTitleScreenThoughTheMarkerSaysItWasShown) {
  session_ = std::make_unique<hosts::headless::HeadlessSession>(
      hosts::headless::At("10:15:30.00"),
      [this](console::Console& con) { RunGame(con, game_, StartOptions{.intro_now = true}); });
  s().Host().SetMarker(67);
  s().RunFor(milliseconds(500));
  EXPECT_EQ(s().Con().ScreenMode(), 9);  // the title screen's graphics mode
  s().Host().KeyAt(seconds(1), FunctionKey(1));
  s().RunUntilWaiting();
  EXPECT_EQ(s().Con().ScreenMode(), 0);
  EXPECT_EQ(s().Text(3, 4, 12), " Your Name: ");
  EXPECT_EQ(s().Host().Files().ReadRunMarker(), 67);
}

TEST_F(GameTest, ClockAfterElapsedRunsWhileTyping) {
  StartWithName();
  EXPECT_EQ(TextAt(s(), board::kClock, 8), "        ");  // blank for about a second
  s().Type("1");
  s().Advance(seconds(1));
  EXPECT_EQ(TextAt(s(), board::kClock, 8).substr(0, 6), "10:15:");
  EXPECT_EQ(s().Screen().RawRow(), 5);  // the typing cursor stays in the field
  EXPECT_EQ(s().Screen().RawCol(), 17);
}

TEST_F(GameTest, ResetConfirmedStartsANewGameKeepingTheName) {
  StartWithName();
  Keys({"1", "2", "3", "4", "\r"});
  EXPECT_EQ(game_.tryCount, 1);
  Keys({FunctionKey(4), "Y"});
  EXPECT_EQ(game_.tryCount, 0);
  EXPECT_EQ(TextAt(s(), board::kNameField, 3), "Ann");
  EXPECT_EQ(s().Text(8, 1, 20), std::string(20, ' '));
  EXPECT_EQ(TextAt(s(), board::kTryCount, 1), "0");
  EXPECT_EQ(s().Screen().RawRow(), 5);
}

TEST_F(GameTest, SnitchConfirmedShowsTheSecretOverTheBlocks) {
  StartWithName();
  EXPECT_EQ(TextAt(s(), board::kSecret, 4), "\xFE\xFE\xFE\xFE");
  Keys({FunctionKey(3), "n"});
  EXPECT_EQ(TextAt(s(), board::kSecret, 4), "\xFE\xFE\xFE\xFE");
  Keys({FunctionKey(3), "y"});
  EXPECT_EQ(TextAt(s(), board::kSecret, 4), game_.secretText);
}

// The field holds four digits. With "1234" in it F3 is ignored; after a backspace leaves "123" the
// same key brings up the question.
TEST_F(GameTest, FunctionKeysOnAFullFieldDoNothing) {
  StartWithName();
  Keys({"1", "2", "3", "4", FunctionKey(3)});
  EXPECT_NE(s().Text(25, 21, 14), "Are you sure ?");
  Keys({"\b", FunctionKey(3)});
  EXPECT_EQ(s().Text(25, 21, 14), "Are you sure ?");
}

TEST_F(GameTest, PauseSetsTheClockBackToItsStart) {
  StartWithName();
  s().Advance(seconds(2));
  Keys({FunctionKey(2)});
  EXPECT_EQ(s().Text(25, 36, 11), " PAUSED....");
  s().Advance(seconds(60));
  Keys({"q"});
  EXPECT_EQ(s().Text(25, 3, 2), "F1");
  const std::string shown = TextAt(s(), board::kClock, 8);
  s().Advance(milliseconds(10));
  EXPECT_EQ(TextAt(s(), board::kClock, 8), shown);
  EXPECT_EQ(game_.pausedClock, shown);
}

TEST_F(GameTest, WinningGuessRevealsTheSecretAndF1StartsAnotherGame) {
  StartWithName();
  Keys({"\r"});
  s().Type(game_.secretText + "\r");
  s().RunFor(seconds(10));  // the win screen's tune plays until F1 or F2
  EXPECT_EQ(game_.tryCount, 1);
  EXPECT_EQ(TextAt(s(), board::kSecret, 4), game_.secretText);
  EXPECT_EQ(s().Text(8, 29, 5), "+ 4  ");
  Keys({FunctionKey(1)});
  EXPECT_EQ(game_.tryCount, 0);
  EXPECT_EQ(TextAt(s(), board::kSecret, 4), "\xFE\xFE\xFE\xFE");
}

TEST_F(GameTest, WinningGuessSoundsTheRisingSweepThenTenFallingSweeps) {
  // Keeps the entries in the order they are queued, without their times; silencing is ignored.
  struct Recorder : console::SoundSink {
    std::vector<console::MusicEntry> entries;
    void Queued(const console::ScheduledEntry& e) override { entries.push_back(e.entry); }
    void Silenced(console::Nanos) override {}
  } sound;
  StartWithName();
  // Attached only now, after the intro's tunes, so the first entry recorded must be the first of
  // the winning sound.
  s().Con().Speaker().AddSink(sound);  // the game is parked: nothing plays meanwhile
  s().Type(game_.secretText + "\r");
  s().RunFor(seconds(3));
  // The recorder is a local and goes away before the fixture's session does, so it is detached as
  // soon as the run is over.
  s().Con().Speaker().RemoveSink(sound);
  // The rising sweep has 59 entries (200 to 6000 in steps of 100) and each falling one 30 (6000 to
  // 200 in steps of 200), so 59 + 10 x 30 = 359 are expected.
  std::vector<console::MusicEntry> expected;
  for (int f = 200; f <= 6000; f += 100) expected.push_back({f, 3});
  for (int sweep = 0; sweep < 10; ++sweep) {
    for (int f = 6000; f >= 200; f -= 200) expected.push_back({f, 3});
  }
  // More entries may follow the sweeps, so only the leading part is compared. This has to be an
  // ASSERT: with fewer entries, begin() + expected.size() would run past the end.
  ASSERT_GE(sound.entries.size(), expected.size());
  EXPECT_EQ(std::vector<console::MusicEntry>(sound.entries.begin(),
                                             sound.entries.begin() + expected.size()),
            expected);
}

TEST_F(GameTest, QuitAfterAWinEndsWithTheCursorAtTheTopLeft) {
  StartWithName();
  s().Type(game_.secretText + "\r");
  s().RunFor(seconds(10));
  Keys({FunctionKey(2)});
  // Press and a bounded run instead of Keys(), which would run until the game waits, and the tune
  // is playing again after the "N".
  s().Press("N");  // the win screen again, its tune playing
  s().RunFor(seconds(10));
  EXPECT_FALSE(s().Ended());
  Keys({FunctionKey(2)});
  Keys({"Y"});
  ASSERT_TRUE(s().Ended());
  s().RethrowError();
  EXPECT_EQ(s().Screen().RawRow(), 1);
  EXPECT_EQ(s().Screen().RawCol(), 1);
}

// Pastes far beyond the keyboard's bound (10,000 keys at once): the keyboard keeps as many as
// it holds and drops the rest, as the PC dropped the keys its buffer had no room for, and the
// screens that wait for F1 or F2 answer them after the paste all the same.
std::string Paste(const std::string& unit) {
  std::string paste;
  while (paste.size() < 10'000) paste += unit;
  return paste.substr(0, 10'000);
}

TEST_F(GameTest, TheTitleAnswersF1AndF2AfterAPasteOfTenThousandKeys) {
  for (const int choice : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "F" << choice);
    session_ = std::make_unique<hosts::headless::HeadlessSession>(
        hosts::headless::At("10:15:30.00"), [this](console::Console& con) { RunGame(con, game_); });
    s().RunFor(seconds(2));  // the title drawn, its tunes playing
    s().Type(Paste("x"));
    s().Press(FunctionKey(choice));
    s().RunFor(seconds(6));  // the choice ends the wait after the tune being queued
    s().RethrowError();
    if (choice == 1) {
      EXPECT_EQ(s().Text(3, 4, 12), " Your Name: ");
      EXPECT_EQ(TextAt(s(), board::kNameField, 3), "   ");  // the paste was discarded
    } else {
      EXPECT_TRUE(s().Ended());
    }
  }
}

TEST_F(GameTest, TheWinScreenAnswersF1AndF2AfterAPasteOfTenThousandKeys) {
  for (const int choice : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "F" << choice);
    StartWithName();
    s().Type(game_.secretText + "\r");
    s().RunFor(seconds(10));  // the win screen's tune playing, F1 and F2 armed
    s().Type(Paste("x"));
    s().Press(FunctionKey(choice));
    s().RunFor(seconds(5));  // the choice ends the tune after the chunk being queued
    s().RunUntilWaiting();   // the next screen drawn
    s().RethrowError();
    if (choice == 1) {
      EXPECT_EQ(game_.tryCount, 0);  // another game
      EXPECT_EQ(TextAt(s(), board::kSecret, 4), "\xFE\xFE\xFE\xFE");
    } else {
      EXPECT_EQ(s().Text(25, 21, 14), "Are you sure ?");
    }
  }
}

// On the board the paste is played as typed until the keyboard's bound, and the board goes on
// answering keys after it.
TEST_F(GameTest, ThePasteOfTenThousandKeysOnTheBoardIsTypedUpToTheKeyboardsBound) {
  StartWithName();
  std::string guess = game_.secretText;  // a wrong guess: the secret with its first digit moved
  guess[0] = static_cast<char>('0' + (guess[0] - '0' + 1) % 10);
  const std::string unit = guess + "\r";
  s().Type(Paste(unit));
  s().RunUntilWaiting();
  s().RethrowError();
  const std::size_t kept = console::Keyboard::kMostWaiting;
  EXPECT_EQ(game_.tryCount, static_cast<int>(kept / unit.size()));
  std::string field = unit.substr(0, kept % unit.size());  // the guess begun when it ended
  field.resize(4, ' ');
  EXPECT_EQ(TextAt(s(), board::kEntryField, 4), field);
  Keys({"\x1b", "y"});
  EXPECT_TRUE(s().Ended());
}

}  // namespace
}  // namespace flow
