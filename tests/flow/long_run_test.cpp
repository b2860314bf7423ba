// SPDX-License-Identifier: MIT
// Long runs in virtual time: a whole day of play with a player pressing keys at random, ten
// thousand guesses in one game, and the clock passing midnight.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "flow/game.h"
#include "hosts/headless/headless_session.h"
#include "support/board_text.h"
#include "support/scratch_folder.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TARVO_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define TARVO_SANITIZED 1
#endif
#endif

#ifdef TARVO_SANITIZED
// The sanitizers' runtime keeps its own count (declared here: not every compiler ships the
// header that declares it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace flow {
namespace {

using testing_support::TextAt;
namespace board = screens::board;

using console::FunctionKey;
using console::KeyText;
using console::Nanos;
using console::ScanKey;
using std::chrono::hours;
using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr int kIntroShown = 67;

// Seconds since midnight of a clock field "hh:mm:ss".
int ClockSeconds(const std::string& text) {
  return std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60 +
         std::stoi(text.substr(6, 2));
}

// The resident size of this process in bytes.
long ResidentBytes() {
  long pages = 0, resident = 0;
  std::ifstream("/proc/self/statm") >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// The bytes the program holds allocated on the heap: what a leak adds to, byte for byte, in
// the plain build (the allocator's count) and under a sanitizer (the sanitizer's own).
long long HeapBytesInUse() {
#ifdef TARVO_SANITIZED
  return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks + info.hblkhd);
#endif
}

// A history line's result as the turn writes it: "0" when nothing matched, else the plus part
// ("+", the count in number form, a blank) and the minus part ("-", the count in number form).
std::string Result(const std::string& guess, const std::string& secret) {
  int plus = 0, minus = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    if (guess[i] == secret[i]) {
      ++plus;
    } else if (secret.find(guess[i]) != std::string::npos) {
      ++minus;
    }
  }
  if (plus == 0 && minus == 0) return "0";
  std::string text;
  if (plus != 0) text += "+ " + std::to_string(plus) + "  ";
  if (minus != 0) text += "- " + std::to_string(minus) + " ";
  return text;
}

// The whole game on the headless host, second start (no intro), in a fresh folder of its own
// as the current folder: Help writes "scr.tmp" there.
class LongRunTest : public testing::Test {
 protected:
  void Start(double time_of_day) {
    session_ = std::make_unique<hosts::headless::HeadlessSession>(
        time_of_day, [this](console::Console& con) { RunGame(con, game_); });
    s().Host().SetMarker(kIntroShown);
    s().Type("Ann\r");
    s().RunUntilWaiting();
    ASSERT_EQ(TextAt(s(), board::kNameField, 3), "Ann");
  }
  void Keys(std::initializer_list<KeyText> keys) {
    for (const auto& key : keys) s().Press(key);
    s().RunUntilWaiting();
  }
  // The clock field after "Elapsed : ", every value it shows in order while virtual time runs
  // on by `span` in steps of 50 ms.
  std::vector<std::string> ClockFieldOver(Nanos span) {
    std::vector<std::string> shown{TextAt(s(), board::kClock, 8)};
    for (Nanos t{0}; t < span; t += milliseconds(50)) {
      s().Advance(milliseconds(50));
      if (TextAt(s(), board::kClock, 8) != shown.back())
        shown.push_back(TextAt(s(), board::kClock, 8));
    }
    return shown;
  }
  // Each value one second after the one before, through midnight.
  static void ExpectSecondBySecond(const std::vector<std::string>& shown) {
    for (std::size_t i = 1; i < shown.size(); ++i) {
      EXPECT_EQ(ClockSeconds(shown[i]), (ClockSeconds(shown[i - 1]) + 1) % 86400)
          << shown[i - 1] << " then " << shown[i];
    }
  }
  hosts::headless::HeadlessSession& s() { return *session_; }

  testing_support::ScratchFolder scratch_{"tarvo-long"};  // outlives the session
  rules::GameState game_;
  std::unique_ptr<hosts::headless::HeadlessSession> session_;
};

// --- a day of play ---------------------------------------------------------------------------

// A player at the board, as the test scripts one: presses keys of a realistic mix at human
// speed, answers every question the game asks, and keeps the entry field's text as the line
// editor keeps it (its table of keys, four characters at most), so that it knows when a guess
// wins and goes on past the win screen. A fixed seed makes the day the same on every run.
class Player {
 public:
  // The keys of one action, at offsets from its start, and how long it lasts with the pause
  // that follows it.
  struct Action {
    std::vector<std::pair<Nanos, KeyText>> keys;
    Nanos span{0};
  };

  explicit Player(std::uint32_t seed) : random_(seed) {}

  // `secret` is the secret of the game now on the board.
  Action Next(const std::string& secret) {
    action_ = {};
    secret_ = secret;
    const int roll = Below(100);
    if (roll < 40) {
      Guess(revealed_ && Below(2) == 0);
    } else if (roll < 55) {
      Fiddle();
    } else if (roll < 58) {
      Command(1);  // Help: the viewer returns at once
    } else if (roll < 62) {
      if (Command(2)) Press(AnyOf({"N", " ", "5"}), Between(1000, 180000));  // a pause ends
    } else if (roll < 66) {
      if (Command(3)) {
        const bool yes = Below(2) == 0;
        Press(yes ? "Y" : "n", Between(300, 3000));
        revealed_ = revealed_ || yes;
      }
    } else if (roll < 69) {
      if (Command(4)) {
        const bool yes = Below(3) == 0;
        Press(yes ? "y" : "N", Between(300, 3000));
        if (yes) revealed_ = false;  // a new game, a new secret
      }
    } else if (roll < 72) {
      Press("\x1b", Between(200, 2000));
      field_.clear();
      Press("N", Between(300, 3000));  // not quitting: the prompt shows at once
    } else {
      Wait(Between(2000, 30000));  // thinking
    }
    Wait(Between(2000, 10000));  // every key has reached the game before the next action
    action_.span = at_;
    at_ = {};
    return action_;
  }

  int Wins() const { return wins_; }

 private:
  int Below(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  // A span of `low` to `high` milliseconds.
  Nanos Between(int low, int high) { return milliseconds(low + Below(high - low + 1)); }
  KeyText AnyOf(std::initializer_list<const char*> keys) {
    return *(keys.begin() + Below(static_cast<int>(keys.size())));
  }
  KeyText Digit() { return KeyText(1, static_cast<char>('0' + Below(10))); }

  void Wait(Nanos span) { at_ += span; }
  void Press(const KeyText& key, Nanos after) {
    at_ += after;
    action_.keys.emplace_back(at_, key);
  }
  // A key for the entry field, kept in the model as the line editor keeps it.
  void Type(const KeyText& key) {
    Press(key, Between(120, 600));
    const bool full = field_.size() == 4;
    if (key == "\b" || (!full && key == ScanKey(console::scan::kLeft))) {
      if (!field_.empty()) field_.pop_back();
    } else if (key.size() == 1) {
      if (!full && key != "\t") field_ += key;
    } else if (!full && key == ScanKey(console::scan::kRight)) {
      if (field_.size() < 2) field_ += ' ';
    }
  }
  // F1 to F4: taken unless the field is full. True when the command runs.
  bool Command(int n) {
    Press(FunctionKey(n), Between(200, 2000));
    if (field_.size() == 4) return false;
    field_.clear();
    return true;
  }
  void Enter() {
    Press("\r", Between(150, 800));
    std::string entry = field_;
    field_.clear();
    while (!entry.empty() && entry.front() == ' ') entry.erase(0, 1);
    while (!entry.empty() && entry.back() == ' ') entry.pop_back();
    if (entry != secret_) return;
    // Won: once the sweeps have sounded, the win screen plays its tune and takes F1 and F2;
    // it sees them at the end of a chunk of the tune, a few seconds at most. Now and then
    // quit, think better of it once the prompt shows and watch the win again; then play
    // another game, and look at the new board before typing on.
    ++wins_;
    revealed_ = false;
    // Keys while the tune plays, which it ignores, sometimes more than the PC's buffer held:
    // F1 and F2 are still taken when they are pressed.
    for (int n = Below(24); n > 0; --n) Press(AnyOf({"1", "\r", "y", " "}), Between(2500, 4000));
    if (Below(2) == 0) {
      Press(FunctionKey(2), Between(5000, 20000));
      Press("N", Between(6000, 9000));
    }
    Press(FunctionKey(1), Between(5000, 20000));
    Wait(Between(6000, 9000));
  }

  void Guess(bool knows_it) {
    for (int i = 0; i < 4; ++i) {
      if (Below(8) == 0) {  // a slip, put right
        Type(Digit());
        Type(Below(2) == 0 ? KeyText("\b") : ScanKey(console::scan::kLeft));
      }
      Type(knows_it ? KeyText(1, secret_[static_cast<std::size_t>(i)]) : Digit());
    }
    Enter();
  }
  // Keys that are no guess: editing keys, keys the field ignores, a few letters of a name.
  void Fiddle() {
    constexpr std::string_view kCharacters = "\b\t7ynAa";
    constexpr std::array<int, 7> kScans = {
        console::scan::kUp,   console::scan::kDown,   console::scan::kLeft,  console::scan::kRight,
        console::scan::kHome, console::scan::kDelete, console::scan::kF1 + 5};  // F6
    for (int n = 1 + Below(3); n > 0; --n) {
      const auto pick = static_cast<std::size_t>(Below(14));
      Type(pick < 7 ? KeyText(1, kCharacters[pick]) : ScanKey(kScans[pick - 7]));
    }
    if (Below(2) == 0) Enter();
  }

  std::mt19937 random_;
  std::string secret_;
  std::string field_;
  bool revealed_ = false;
  int wins_ = 0;
  Action action_;
  Nanos at_{0};
};

TEST_F(LongRunTest, ADayOfRandomPlayNeitherStopsNorGrows) {
  Start(hosts::headless::At("10:00:00.00"));
  Player player(20240607);
  const Nanos day = hours(24);
  const Nanos begin = s().Host().Now();
  [[maybe_unused]] long warm_resident = 0;  // read in plain builds only
  long long warm_heap = 0;
  bool warm = false;
  int actions = 0;
  long long guesses_since_warm = 0;  // turns the game counted after the first two hours
  while (s().Host().Now() - begin < day) {
    if (!warm && s().Host().Now() - begin >= hours(2)) {
      warm = true;
      warm_resident = ResidentBytes();
      warm_heap = HeapBytesInUse();
    }
    const float tries_before = game_.tryCount;
    const Player::Action action = player.Next(game_.secretText);
    const Nanos now = s().Host().Now();
    for (const auto& [offset, key] : action.keys) s().Host().KeyAt(now + offset, key);
    // Wherever the game is then, a tune of the win screen included.
    s().RunFor(action.span);
    ++actions;
    ASSERT_FALSE(s().Ended()) << "after " << actions << " actions";
    // Every key pressed has reached the game: nothing piles up behind a full keyboard buffer
    // or a screen that stopped reading keys.
    ASSERT_FALSE(s().Host().KeysLeft()) << "keys left over after " << actions << " actions";
    // The music queue never holds more than its 38 entries and the one sounding.
    ASSERT_LE(s().Con().Speaker().Queued().size(), 39u);
    if (warm) {  // a new game counts from 0 again
      guesses_since_warm += static_cast<long long>(
          game_.tryCount >= tries_before ? game_.tryCount - tries_before : game_.tryCount);
    }
  }
  s().RethrowError();
  EXPECT_GT(player.Wins(), 0);
  EXPECT_GT(s().Host().Programs().size(), 0u);  // Help ran
  // The board is still there and the clock still runs.
  EXPECT_EQ(s().Text(3, 4, 12), " Your Name: ");
  EXPECT_EQ(s().Text(25, 3, 2), "F1");
  // A guess that misses switches the clock on in any case (a "no" at a prompt holds it); the
  // Enter before it ends what the field may hold.
  const std::string miss = game_.secretText.substr(1) + game_.secretText.substr(0, 1);
  s().Type("\r" + miss + "\r");
  s().Advance(seconds(3));
  const std::string clock = TextAt(s(), board::kClock, 8);
  s().Advance(seconds(3));
  EXPECT_NE(TextAt(s(), board::kClock, 8), clock);
  // After two hours every path has run, and the other 22 hours hold on to nothing more: the
  // heap grows by less than 64 bytes a guess on average (so a leak of a kilobyte a guess is
  // plain), a little allowed for the host's record of the programs it ran.
  ASSERT_GT(guesses_since_warm, 1000);
  const long long grown = HeapBytesInUse() - warm_heap;
  EXPECT_LT(grown, 64 * guesses_since_warm)
      << grown << " bytes more after " << guesses_since_warm << " guesses";
#ifndef TARVO_SANITIZED
  // A sanitizer keeps freed memory aside, so the resident size is measured in plain builds
  // only.
  EXPECT_LT(ResidentBytes() - warm_resident, 2L << 20) << "after " << actions << " actions";
#endif
  std::printf("heap grew by %lld bytes over %lld guesses after the first two hours\n", grown,
              guesses_since_warm);
}

// --- ten thousand guesses ------------------------------------------------------------------

TEST_F(LongRunTest, TenThousandGuessesScrollTheHistoryAndCountOn) {
  Start(hosts::headless::At("10:15:30.00"));
  const std::string secret = game_.secretText;
  const console::TextScreen before = s().Screen();
  std::vector<std::string> guesses;
  for (int i = 0; guesses.size() < 10000; ++i) {
    char text[8];
    std::snprintf(text, sizeof text, "%04d", (i * 7919 + 1234) % 10000);
    if (text != secret) guesses.emplace_back(text);
  }
  // Typed in runs that fit the keyboard: a run beyond its bound would lose keys.
  constexpr std::size_t kGuessesARun = 500;
  for (std::size_t i = 0; i < guesses.size(); ++i) {
    s().Type(guesses[i] + "\r");
    if ((i + 1) % kGuessesARun == 0) s().RunUntilWaiting();
  }
  s().RunUntilWaiting();
  ASSERT_FALSE(s().Ended());
  EXPECT_FALSE(s().Host().KeysLeft());

  EXPECT_EQ(game_.tryCount, 10000);
  EXPECT_EQ(s().Text(5, 42, 17), "   Gift :  10000 ");
  // Rows 7 to 24 hold the last 18 tries: number, guess and result in their columns.
  for (int row = 7; row <= 24; ++row) {
    const int n = 10000 - (24 - row);
    const std::string& guess = guesses[static_cast<std::size_t>(n - 1)];
    std::string number = " " + std::to_string(n) + " ";
    number.resize(14, ' ');
    std::string result = Result(guess, secret);
    result.resize(52, ' ');
    EXPECT_EQ(s().Text(row, 1, 14), number) << "row " << row;
    EXPECT_EQ(s().Text(row, 15, 14), guess + std::string(10, ' ')) << "row " << row;
    EXPECT_EQ(s().Text(row, 29, 52), result) << "row " << row;
  }
  // Nothing above or below the history moved; only the clock and the count changed there.
  for (int row : {1, 2, 3, 4, 5, 6, 25}) {
    for (int col = 1; col <= 80; ++col) {
      if ((row == 4 || row == 5) && col >= 52 && col <= 59) continue;
      ASSERT_EQ(s().Screen().CharAt(row, col), before.CharAt(row, col)) << row << "," << col;
      ASSERT_EQ(s().Screen().ColorAt(row, col), before.ColorAt(row, col)) << row << "," << col;
    }
  }
}

// --- midnight --------------------------------------------------------------------------------

TEST_F(LongRunTest, ElapsedPassesFromTwentyThreeFiftyNineFiftyNineToMidnight) {
  Start(hosts::headless::At("23:59:50.00"));
  s().Advance(seconds(2));  // the field shows the time from the first tick on
  const std::string start = s().Text(3, 52, 8);
  const std::vector<std::string> shown = ClockFieldOver(seconds(13));
  ExpectSecondBySecond(shown);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "23:59:59"), shown.end());
  EXPECT_NE(std::find(shown.begin(), shown.end(), "00:00:00"), shown.end());
  EXPECT_EQ(s().Text(3, 52, 8), start);
  // The game goes on into the new day.
  s().Type("1234\r");
  s().RunUntilWaiting();
  EXPECT_EQ(game_.tryCount, 1);
}

TEST_F(LongRunTest, TickByteAndClockSecondsWrapAtMidnight) {
  // Samples every 10 ms from 23:59:50, across the wrap of the byte at tick 6144 x 256 and
  // across midnight, where the count of ticks since midnight starts again from 0.
  std::vector<std::pair<double, int>> samples;
  hosts::headless::HeadlessSession session(
      hosts::headless::At("23:59:50.00"), [&](console::Console& con) {
        console::TimeSource& time = con.Speaker().Time();
        for (int i = 0; i < 1500; ++i) {
          samples.emplace_back(con.ClockSeconds(), con.TickByte());
          time.WaitUntil(time.Now() + milliseconds(10), console::TimeSource::WaitFor::kSound);
        }
      });
  session.RunUntilWaiting();
  ASSERT_TRUE(session.Ended());
  session.RethrowError();

  int midnights = 0, byte_wraps = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const auto [seconds_before, tick_before] = samples[i - 1];
    const auto [seconds_now, tick_now] = samples[i];
    if (seconds_now < seconds_before) {
      ++midnights;
      EXPECT_GE(seconds_before, 86399.98);
      EXPECT_LE(seconds_now, 0.02);
      // The last tick of the day: 1193182 / 65536 ticks a second until 23:59:59.99.
      constexpr auto kLastTick = static_cast<long long>(86399.99 * 1193182.0 / 65536.0);
      EXPECT_EQ(tick_before, kLastTick & 0xFF);
      EXPECT_EQ(tick_now, 0);
      continue;
    }
    EXPECT_GT(seconds_now, seconds_before);
    if (tick_now == tick_before) continue;
    EXPECT_EQ(tick_now, (tick_before + 1) % 256) << "at " << seconds_now;
    if (tick_now == 0) ++byte_wraps;
  }
  EXPECT_EQ(midnights, 1);
  EXPECT_EQ(byte_wraps, 1);  // at tick 1572864, about 23:59:50.3
}

TEST_F(LongRunTest, PauseAcrossMidnightSetsTheClockBackAndRunsIntoTheNewDay) {
  Start(hosts::headless::At("23:59:40.00"));
  s().Advance(seconds(5));
  Keys({FunctionKey(2)});
  const std::string paused = game_.pausedClock;
  ASSERT_EQ(paused.substr(0, 6), "23:59:");
  s().Advance(seconds(90));  // the host's day has turned meanwhile
  Keys({"x"});
  EXPECT_EQ(TextAt(s(), board::kClock, 8),
            paused);  // the catch-up tick shows where the pause began
  const std::vector<std::string> shown = ClockFieldOver(seconds(25));
  ExpectSecondBySecond(shown);
  EXPECT_EQ(shown.front(), paused);
  EXPECT_NE(std::find(shown.begin(), shown.end(), "00:00:00"), shown.end());
  EXPECT_EQ(shown.back().substr(0, 6), "00:00:");
}

}  // namespace
}  // namespace flow
