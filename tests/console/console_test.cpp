// SPDX-License-Identifier: MIT
#include "console/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "hosts/headless/headless_session.h"

namespace console {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// Polls keys until `count` non-empty keys were read, recording them.
hosts::headless::HeadlessSession::Game ReadKeys(std::vector<KeyText>& keys, std::size_t count) {
  // The session runs this function after ReadKeys has returned, so count is copied, while keys
  // refers to the caller's vector, which must outlive the session.
  return [&keys, count](Console& con) {
    while (keys.size() < count) {
      KeyText key = con.PollKey();
      if (!key.empty()) keys.push_back(key);
    }
  };
}

TEST(ConsoleKeys, KeyEventOnTakesTheKeyBeforeTheBuffer) {
  std::vector<KeyText> keys;
  int f1_runs = 0;
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.ArmKeyEvent(1, [&] { ++f1_runs; });
    con.KeyEvents(1, Switch::kOn);
    // Only a key returned by PollKey ends this loop. Had F1 reached the buffer, it would have
    // ended the loop before "x" and stood in keys[0].
    while (keys.empty()) {
      KeyText key = con.PollKey();
      if (!key.empty()) keys.push_back(key);
    }
  });
  s.RunUntilWaiting();  // the event is on and the game polls
  s.Press(FunctionKey(1));
  s.Press("x");
  s.RunUntilWaiting();
  EXPECT_EQ(f1_runs, 1);
  ASSERT_EQ(keys.size(), 1u);
  EXPECT_EQ(keys[0], "x");
}

// An event does not reach back to keys that came before it was switched on: the waiting F2 goes to
// PollKey and the handler never runs.
TEST(ConsoleKeys, KeyPressedBeforeItsEventIsOnIsAnOrdinaryKey) {
  KeyText first;
  int f2_runs = 0;
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.PutText("drawing");  // the key arrives while the game is busy
    con.ArmKeyEvent(2, [&] { ++f2_runs; });
    con.KeyEvents(2, Switch::kOn);
    while (first.empty()) first = con.PollKey();
  });
  s.Press(FunctionKey(2));
  s.RunUntilWaiting();
  EXPECT_EQ(f2_runs, 0);
  EXPECT_EQ(first, FunctionKey(2));
}

TEST(ConsoleKeys, NoKeyIsLostBeyondTheFifteenOfThePcBuffer) {
  std::vector<KeyText> keys;
  hosts::headless::HeadlessSession s(ReadKeys(keys, 20));
  // The letters a to t are 20 keys, five more than the fifteen in the test's name. Joined in the
  // order read, they show a lost key as well as a swapped one.
  s.Type("abcdefghijklmnopqrst");
  s.RunUntilWaiting();
  std::string typed;
  for (const KeyText& k : keys) typed += k;
  EXPECT_EQ(typed, "abcdefghijklmnopqrst");
}

TEST(ConsoleKeys, KeyEventTakesItsKeyHoweverManyKeysWait) {
  int f1_runs = 0;
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.ArmKeyEvent(1, [&] { ++f1_runs; });
    con.KeyEvents(1, Switch::kOn);
    while (f1_runs == 0) con.PlayMusic("mb p64");  // a screen that reads no keys
  });
  // Gives the game time to switch the event on before the keys arrive; an F1 that came earlier
  // would be an ordinary key and the loop would not end.
  s.RunFor(std::chrono::milliseconds(10));
  s.Type("abcdefghijklmnopqrst");
  s.Press(FunctionKey(1));
  s.RunFor(std::chrono::seconds(5));
  EXPECT_TRUE(s.Ended());
  EXPECT_EQ(f1_runs, 1);
}

// A paste far beyond the keyboard's bound on a screen that reads no keys: the host reads on,
// the keyboard keeps its bound's worth of the paste in the order typed and drops the rest,
// as the PC dropped the keys its buffer had no room for; the F1 typed after the paste still
// reaches its handler, and keys typed once there is room are read again.
TEST(ConsoleKeys, KeysBeyondTheBoundAreLostButTheirKeyEventStillRuns) {
  const std::size_t typed = 10'000;
  std::string text;
  // The letters run through the alphabet over and over, so a key lost or swapped among those kept
  // shifts the text and fails the comparison below.
  for (std::size_t i = 0; i < typed; ++i) text += static_cast<char>('a' + i % 26);
  int f1_runs = 0;
  std::vector<KeyText> keys;
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.ArmKeyEvent(1, [&] { ++f1_runs; });
    con.KeyEvents(1, Switch::kOn);
    while (f1_runs == 0) con.PlayMusic("mb p64");  // a screen that reads no keys
    // Asks for one key more than the keyboard keeps. After reading the kept ones the game
    // therefore still polls, and the "!" typed later is the key that ends it.
    ReadKeys(keys, Keyboard::kMostWaiting + 1)(con);
  });
  s.RunFor(milliseconds(10));
  s.Type(text);
  s.Press(FunctionKey(1));
  s.RunFor(seconds(1));
  EXPECT_EQ(f1_runs, 1);
  EXPECT_FALSE(s.Host().KeysLeft());  // all read, none held back
  s.RunUntilWaiting();
  ASSERT_EQ(keys.size(), Keyboard::kMostWaiting);
  std::string read;
  for (const KeyText& k : keys) read += k;
  EXPECT_EQ(read, text.substr(0, Keyboard::kMostWaiting));
  s.Type("!");
  s.RunUntilWaiting();
  s.RethrowError();
  EXPECT_TRUE(s.Ended());
  EXPECT_EQ(keys.back(), "!");
}

TEST(ConsoleTimer, RunsOncePerEighteenTicksWhilePolling) {
  int ticks = 0;
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.ArmTimerEvent(1, [&] { ++ticks; });
    con.TimerEvents(Switch::kOn);
    // The game never ends by itself; the test reads the count after each step of the clock while
    // the game goes on polling.
    for (;;) con.PollKey();
  });
  s.RunUntilWaiting();
  EXPECT_EQ(ticks, 0);
  s.Advance(milliseconds(980));  // 17 ticks of the system clock
  EXPECT_EQ(ticks, 0);
  // One second is about 18.2 ticks of the system clock, so the eighteenth has now passed and the
  // first run is due.
  s.Advance(milliseconds(20));
  EXPECT_EQ(ticks, 1);
  s.Advance(seconds(99));  // 18 ticks are 0.9887 s: 101 runs by 100 s
  EXPECT_EQ(ticks, 101);
}

TEST(ConsoleTimer, HeldIntervalsGiveOneRunAfterOn) {
  int ticks = 0;
  bool release = false;
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.ArmTimerEvent(1, [&] { ++ticks; });
    con.TimerEvents(Switch::kHeld);
    while (!release) con.PollKey();
    con.TimerEvents(Switch::kOn);
    for (;;) con.PollKey();
  });
  // Three seconds hold three intervals of about 0.9887 s, but a held timer remembers only that a
  // run is due, so switching it on gives one run and not three.
  s.Advance(seconds(3));
  EXPECT_EQ(ticks, 0);
  // Set before the game runs on, so that its next test of the flag leaves the held loop and
  // reaches the switch to on.
  release = true;
  s.Press("k");
  s.RunUntilWaiting();
  EXPECT_EQ(ticks, 1);
}

TEST(ConsoleClock, ClockTextAndSetClockFollowVirtualTime) {
  std::string before, after;
  hosts::headless::HeadlessSession s(hosts::headless::At("10:15:30.50"), [&](Console& con) {
    before = con.ClockText();
    con.SetClock("09:00:00");
    // Holds the game until "k" arrives, so that the 75 seconds pass between setting the clock and
    // reading it again.
    while (con.PollKey().empty()) {
    }
    after = con.ClockText();
  });
  s.Advance(seconds(75));
  s.Press("k");
  s.RunUntilWaiting();
  // The half second in 10:15:30.50 is rounded up, not cut off. The second reading is 09:00:00 plus
  // 75 seconds.
  EXPECT_EQ(before, "10:15:31");
  EXPECT_EQ(after, "09:01:15");
}

TEST(ConsoleRefusals, NameTheOperationAndTheValue) {
  struct Case {
    const char* operation;
    std::function<void(Console&)> call;
  } cases[] = {
      {"MoveCursor", [](Console& c) { c.MoveCursor(1, 1, 1, std::nullopt, 5); }},
      {"MoveCursor", [](Console& c) { c.MoveCursor(1, 1, 2); }},
      {"SetScreenMode", [](Console& c) { c.SetScreenMode(3); }},
      {"ArmTimerEvent", [](Console& c) { c.ArmTimerEvent(0, [] {}); }},
      {"ArmKeyEvent", [](Console& c) { c.ArmKeyEvent(11, [] {}); }},
      {"SetClock", [](Console& c) { c.SetClock("25:00:00"); }},
      {"RunCommand", [](Console& c) { c.RunCommand(std::string(125, 'x')); }},
  };
  for (const Case& c : cases) {
    // Each call gets a session of its own, because a refusal ends the game. The error is kept
    // until RethrowError throws it in the test.
    hosts::headless::HeadlessSession s(c.call);
    s.RunUntilWaiting();
    ASSERT_TRUE(s.Ended());
    try {
      s.RethrowError();
      // Reached only when RethrowError returned, which means that the call went through.
      ADD_FAILURE() << c.operation << " was not refused";
    } catch (const FatalError& error) {
      // Searching backwards from position 0 can match only at the start, so the message has to
      // begin with the operation's name and a colon.
      EXPECT_EQ(std::string(error.what()).rfind(std::string(c.operation) + ": ", 0), 0u)
          << error.what();
    }
  }
}

TEST(ConsoleCommand, RunsThroughComspecOrTheShell) {
  hosts::headless::HeadlessSession s([](Console& con) {
    con.RunCommand("kavro readme.hlp");
    con.RunCommand("kavro readme.hlp");
  });
  s.Host().SetEnvironment("COMSPEC", "/usr/bin/pc-command-shell");
  s.Host().OnProgram([&](const std::vector<std::string>&) {
    s.Host().SetEnvironment("COMSPEC", std::nullopt);  // the second call finds none
    return true;
  });
  s.RunUntilWaiting();
  s.RethrowError();
  const auto& programs = s.Host().Programs();
  ASSERT_EQ(programs.size(), 2u);
  // The command stays a single argument in both forms: after /C for the program COMSPEC names,
  // after -c for /bin/sh when the variable is not set.
  EXPECT_EQ(programs[0],
            (std::vector<std::string>{"/usr/bin/pc-command-shell", "/C", "kavro readme.hlp"}));
  EXPECT_EQ(programs[1], (std::vector<std::string>{"/bin/sh", "-c", "kavro readme.hlp"}));
}

class ScreenFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep the folders of tests that run at the same time
    // apart, and TearDown can remove the whole folder.
    folder_ = std::filesystem::temp_directory_path() /
              ("tarvo-screen-" + std::to_string(::getpid()) + "-" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    file_ = (folder_ / "scr.tmp").string();
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Binary mode keeps each byte as stored. A file that cannot be opened gives an empty vector,
  // which the size checks then report.
  std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path folder_;
  std::string file_;
};

TEST_F(ScreenFileTest, HeaderThenTheImageAndBackAgain) {
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.SetColor(15, 14);
    con.PutText("Hi");
    con.SaveTextScreen(file_);
    // Clearing the screen between saving and loading proves that the text found at the end came
    // out of the file.
    con.ClearScreen();
    con.LoadTextScreen(file_);
  });
  s.RunUntilWaiting();
  s.RethrowError();
  const auto bytes = Bytes(file_);
  // 7 bytes of header and 25 rows of 80 cells with 2 bytes each: 7 + 4000 = 4007.
  ASSERT_EQ(bytes.size(), 4007u);
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 9),
            (std::vector<unsigned char>{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F, 'H', 0x6F}));
  EXPECT_EQ(s.Text(1, 1, 3), "Hi ");
  // Background 14 keeps its low three bits, 6, so the color byte is 6 * 16 + 15 = 0x6F.
  EXPECT_EQ(s.Color(1, 2), 0x6F);
}

TEST(ConsoleTextImage, KeptInMemoryAsTheFileHoldsItAndBackAgain) {
  std::array<std::uint8_t, kImageBytes> image{};
  hosts::headless::HeadlessSession s([&](Console& con) {
    con.SetColor(15, 14);
    con.PutText("Hi");
    image = con.SaveTextImage();
    // As in the file test, only the loaded image can bring the text back after this.
    con.ClearScreen();
    con.LoadTextImage(image);
  });
  s.RunUntilWaiting();
  s.RethrowError();
  // Character byte, then color byte: white on background 14, which keeps its low three bits.
  EXPECT_EQ(std::vector<unsigned char>(image.begin(), image.begin() + 4),
            (std::vector<unsigned char>{'H', 0x6F, 'i', 0x6F}));
  EXPECT_EQ(s.Text(1, 1, 3), "Hi ");
  EXPECT_EQ(s.Color(1, 2), 0x6F);
}

TEST_F(ScreenFileTest, SymbolicLinkIsReplacedNotWrittenThrough) {
  const auto target = folder_ / "precious";
  std::ofstream(target) << "keep me";
  std::filesystem::create_symlink(target, file_);
  hosts::headless::HeadlessSession s([&](Console& con) { con.SaveTextScreen(file_); });
  s.RunUntilWaiting();
  s.RethrowError();
  EXPECT_FALSE(std::filesystem::is_symlink(file_));
  // "keep me" is 7 bytes long, so the file the link pointed to was left alone; the saved screen
  // took the place of the link itself.
  EXPECT_EQ(Bytes(target.string()).size(), 7u);
  EXPECT_EQ(Bytes(file_).size(), 4007u);
}

TEST_F(ScreenFileTest, ShortOrForeignFilesAreRefusedAndLongLengthsClamped) {
  // Five bytes are fewer than the header alone needs. The unnamed stream closes at the end of the
  // statement, so the file is complete before the game opens it.
  std::ofstream(file_, std::ios::binary) << "hello";
  hosts::headless::HeadlessSession s([&](Console& con) { con.LoadTextScreen(file_); });
  s.RunUntilWaiting();
  EXPECT_THROW(s.RethrowError(), FatalError);

  std::vector<char> big(7 + 5000, 'Z');
  // The last two bytes give a length of 0xFFFF, or 65535, while 5000 bytes follow and the screen
  // takes 4000.
  const char header[] = {char(0xFD), 0, char(0xB8), 0, 0, char(0xFF), char(0xFF)};
  std::copy(std::begin(header), std::end(header), big.begin());
  std::ofstream(file_, std::ios::binary)
      .write(big.data(), static_cast<std::streamsize>(big.size()));
  hosts::headless::HeadlessSession t([&](Console& con) { con.LoadTextScreen(file_); });
  t.RunUntilWaiting();
  t.RethrowError();
  // The last cell of the screen holds a Z, so the load filled all 4000 bytes and stopped there
  // without an error.
  EXPECT_EQ(t.Text(25, 80, 1), "Z");
}

TEST(ConsoleRunMarker, ReadsZeroUntilSet) {
  // Starting at -1 makes sure that the 0 expected below was read from the console and is not left
  // over from here.
  int before = -1, after = -1;
  hosts::headless::HeadlessSession s([&](Console& con) {
    before = con.FirstRunMarker();
    con.SetFirstRunMarker(67);
    after = con.FirstRunMarker();
  });
  s.RunUntilWaiting();
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 67);
}

}  // namespace
}  // namespace console
