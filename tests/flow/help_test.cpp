// SPDX-License-Identifier: MIT
#include "flow/help.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "flow/clock_tick.h"
#include "flow/game.h"
#include "hosts/headless/headless_session.h"
#include "screens/board.h"
#include "support/board_text.h"
#include "support/scratch_folder.h"

namespace flow {
namespace {

using testing_support::TextAt;
namespace board = screens::board;

namespace fs = std::filesystem;
using console::FunctionKey;
using FileStep = console::HeadlessFiles::Step;
using std::chrono::seconds;

using Bytes = std::vector<unsigned char>;

Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

// Seconds since midnight of a clock field "hh:mm:ss".
int ClockSeconds(const std::string& text) {
  return std::stoi(text.substr(0, 2)) * 3600 + std::stoi(text.substr(3, 2)) * 60 +
         std::stoi(text.substr(6, 2));
}

// Help on a drawn board, in a fresh folder of its own as the current folder: Help writes
// "scr.tmp" there.
class HelpTest : public testing::Test {
 protected:
  // A board with the clock running, a history line, and the cursor at (row, col); then Help,
  // with the screen recorded just before and just after it.
  void PrepareHelp(int row = 5, int col = 18) {
    session_ = std::make_unique<console::HeadlessSession>(
        console::At("10:15:30.00"), [this, row, col](console::Console& con) {
          game_.playerName = "Ann";
          screens::DrawBoard(con, game_);
          con.ArmTimerEvent(1, [&con, this] { ClockTick(con, game_); });
          con.TimerEvents(console::Switch::kOn);
          con.SetColor(15, 14);
          con.MoveCursor(8, 1);
          con.PutText(" 1            1234          + 1  - 2 ");
          con.MoveCursor(row, col);
          before_ = con.Text();
          next_ = Help(con, game_);
          after_ = con.Text();
        });
  }
  // The viewer as a player meets it: it draws over the screen, as a viewer on the PC did.
  // `inside` runs first, while the viewer is running.
  void ViewerDrawsOver(const std::function<void()>& inside = {}) {
    s().Host().OnProgram([this, inside](const std::vector<std::string>&) {
      if (inside) inside();
      s().Con().MoveCursor(10, 10);
      s().Con().PutText("the help text");
      return true;
    });
  }
  // Help ran the viewer and brought back the board and the cursor as they were before.
  void ExpectTheBoardBack() {
    s().RunUntilWaiting();
    ASSERT_TRUE(s().Ended());
    s().RethrowError();
    ASSERT_EQ(s().Host().Programs().size(), 1u);
    EXPECT_EQ(s().Host().Programs()[0],
              (std::vector<std::string>{"/bin/sh", "-c", "kavro readme.hlp"}));
    EXPECT_EQ(next_, Step::kInputLoop);
    EXPECT_TRUE(after_.Image() == before_.Image()) << "the board did not come back";
    EXPECT_EQ(after_.RawRow(), before_.RawRow());
    EXPECT_EQ(after_.RawCol(), before_.RawCol());
    EXPECT_EQ(after_.Cursor(), before_.Cursor());
  }
  console::HeadlessSession& s() { return *session_; }

  testing_support::ScratchFolder scratch_{"tarvo-help"};  // outlives the session
  rules::GameState game_;
  console::TextScreen before_, after_;
  Step next_ = Step::kEnd;
  std::unique_ptr<console::HeadlessSession> session_;
};

TEST_F(HelpTest, RoundTripKeepsBoardAndCursorAndDeletesTheFile) {
  const struct { int row, col; } cursors[] = {{5, 18}, {12, 40}, {25, 80}, {1, 1}};
  for (const auto& cursor : cursors) {
    SCOPED_TRACE(std::to_string(cursor.row) + "," + std::to_string(cursor.col));
    PrepareHelp(cursor.row, cursor.col);
    Bytes written;
    console::TextScreen shown;
    ViewerDrawsOver([&] {
      written = ReadBytes("scr.tmp");
      shown = s().Screen();
    });
    ExpectTheBoardBack();
    // While the viewer ran, "scr.tmp" held the header and the 4000-byte image of the board.
    ASSERT_EQ(written.size(), 4007u);
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 7),
              (Bytes{0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F}));
    EXPECT_TRUE(Bytes(written.begin() + 7, written.end()) ==
                Bytes(shown.Image().begin(), shown.Image().end()));
    EXPECT_FALSE(fs::exists(fs::symlink_status("scr.tmp")));
  }
}

TEST_F(HelpTest, LeftoverFileIsOverwrittenThenDeleted) {
  WriteText("scr.tmp", "left over from another run");
  PrepareHelp();
  Bytes written;
  ViewerDrawsOver([&] { written = ReadBytes("scr.tmp"); });
  ExpectTheBoardBack();
  EXPECT_EQ(written.size(), 4007u);
  EXPECT_EQ(written[0], 0xFD);
  EXPECT_FALSE(fs::exists(fs::symlink_status("scr.tmp")));
}

TEST_F(HelpTest, SymbolicLinkIsReplacedNeverWrittenThrough) {
  // A link to a file of someone else's, and a link to a file that does not exist yet.
  fs::create_directory("elsewhere");
  WriteText("elsewhere/precious", "keep me");
  for (const char* target : {"elsewhere/precious", "elsewhere/new"}) {
    SCOPED_TRACE(target);
    fs::create_symlink(target, "scr.tmp");
    PrepareHelp();
    bool was_link = true;
    ViewerDrawsOver([&] { was_link = fs::is_symlink("scr.tmp"); });
    ExpectTheBoardBack();
    EXPECT_FALSE(was_link);
    EXPECT_FALSE(fs::exists(fs::symlink_status("scr.tmp")));
    EXPECT_EQ(ReadBytes("elsewhere/precious"), (Bytes{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
    EXPECT_FALSE(fs::exists("elsewhere/new"));
  }
}

TEST_F(HelpTest, UnwritableFolderStillShowsTheViewerAndTheBoardFromMemory) {
  // The host refuses the write as a folder without write permission does, for root too.
  PrepareHelp();
  s().Host().Files().Fail(FileStep::kWrite);
  ViewerDrawsOver();
  ExpectTheBoardBack();
  EXPECT_TRUE(fs::is_empty(scratch_.Path()));
}

TEST_F(HelpTest, ScreenFileThatCannotBeReadBackGivesTheBoardFromMemoryAndIsDeleted) {
  PrepareHelp();
  s().Host().Files().Fail(FileStep::kRead);
  bool written = false;
  ViewerDrawsOver([&] { written = ReadBytes("scr.tmp").size() == 4007u; });
  ExpectTheBoardBack();
  EXPECT_TRUE(written);
  EXPECT_FALSE(fs::exists(fs::symlink_status("scr.tmp")));
}

TEST_F(HelpTest, ScreenFileThatCannotBeDeletedIsLeftAndTheGameGoesOn) {
  PrepareHelp();
  s().Host().Files().Fail(FileStep::kDelete);
  ViewerDrawsOver();
  ExpectTheBoardBack();
  // The file stays as Help wrote it: the board before the viewer drew over it.
  const Bytes left = ReadBytes("scr.tmp");
  ASSERT_EQ(left.size(), 4007u);
  EXPECT_TRUE(Bytes(left.begin() + 7, left.end()) ==
              Bytes(before_.Image().begin(), before_.Image().end()));
}

TEST_F(HelpTest, ScreenFileThatCannotBeWrittenIsLeftAlone) {
  // "scr.tmp" is a folder with something in it: no one, root included, can replace it.
  fs::create_directory("scr.tmp");
  WriteText("scr.tmp/inside", "x");
  PrepareHelp();
  ViewerDrawsOver();
  ExpectTheBoardBack();
  EXPECT_TRUE(fs::is_directory("scr.tmp"));
  EXPECT_TRUE(fs::exists("scr.tmp/inside"));
}

TEST_F(HelpTest, ScreenFileGoneOrSpoiltWhileTheViewerRanGivesTheBoardFromMemory) {
  for (const bool spoil : {false, true}) {
    SCOPED_TRACE(spoil ? "spoilt" : "gone");
    PrepareHelp();
    ViewerDrawsOver([spoil] {
      fs::remove("scr.tmp");
      if (spoil) WriteText("scr.tmp", "no screen file");
    });
    ExpectTheBoardBack();
    EXPECT_FALSE(fs::exists(fs::symlink_status("scr.tmp")));
  }
}

// While it lives, a read that waits in open(2) on one of these FIFOs is let go after five
// seconds by opening the FIFO's other end; `let_go` then says so.
class FifoWatchdog {
 public:
  FifoWatchdog(std::vector<std::string> fifos, bool& let_go)
      : thread_([this, fifos = std::move(fifos), &let_go] {
          std::unique_lock<std::mutex> lock(mutex_);
          if (done_.wait_for(lock, std::chrono::seconds(5), [this] { return finished_; })) return;
          let_go = true;
          for (const std::string& fifo : fifos) {
            const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0) close(writer);
          }
        }) {}
  ~FifoWatchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    done_.notify_one();
    thread_.join();
  }
  FifoWatchdog(const FifoWatchdog&) = delete;
  FifoWatchdog& operator=(const FifoWatchdog&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  bool finished_ = false;
  std::thread thread_;
};

// What takes the screen file's place while the viewer runs (a folder, a FIFO, a device, a link
// to one) is never waited on nor read: the board comes back from memory and the game goes on.
TEST_F(HelpTest, ScreenFileThatIsNoPlainFileAnyMoreGivesTheBoardFromMemoryWithoutWaiting) {
  const struct {
    const char* name;
    std::function<void()> put;
  } cases[] = {
      {"a folder", [] { fs::create_directory("scr.tmp"); }},
      {"a FIFO", [] { ASSERT_EQ(mkfifo("scr.tmp", 0600), 0); }},
      {"a link to a FIFO",
       [] {
         ASSERT_EQ(mkfifo("fifo", 0600), 0);
         fs::create_symlink("fifo", "scr.tmp");
       }},
      {"a link to a device", [] { fs::create_symlink("/dev/zero", "scr.tmp"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrepareHelp();
    bool let_go = false;
    {
      const FifoWatchdog watchdog({"scr.tmp", "fifo"}, let_go);
      ViewerDrawsOver([&] {
        fs::remove("scr.tmp");
        c.put();
      });
      ExpectTheBoardBack();
    }
    EXPECT_FALSE(let_go) << "reading the screen file back waited";
    std::error_code ignored;
    fs::remove_all("scr.tmp", ignored);
    fs::remove("fifo", ignored);
  }
}

TEST_F(HelpTest, InterpreterThatCannotStartGivesTheBoardBack) {
  PrepareHelp();
  s().Host().OnProgram([](const std::vector<std::string>&) { return false; });
  ExpectTheBoardBack();
  EXPECT_FALSE(fs::exists(fs::symlink_status("scr.tmp")));
}

// F1 in the input loop: Help, then the entry again with an empty field, the game going on.
TEST_F(HelpTest, F1OnTheBoardReturnsToTheEntry) {
  session_ = std::make_unique<console::HeadlessSession>(
      console::At("10:15:30.00"), [this](console::Console& con) { RunGame(con, game_); });
  s().Host().SetMarker(67);
  s().Type("Ann\r12");
  s().RunUntilWaiting();
  s().Press(FunctionKey(1));
  s().RunUntilWaiting();
  s().RethrowError();
  EXPECT_EQ(s().Host().Programs().size(), 1u);
  EXPECT_EQ(TextAt(s(), board::kEntryField, 5), "     ");
  EXPECT_EQ(s().Screen().RawRow(), 5);
  EXPECT_EQ(s().Screen().RawCol(), 16);
  const std::string guess = game_.secretText == "1234" ? "5678" : "1234";
  s().Type(guess + "\r");
  s().RunUntilWaiting();
  EXPECT_EQ(game_.tryCount, 1);
  EXPECT_FALSE(fs::exists(fs::symlink_status("scr.tmp")));
}

TEST_F(HelpTest, ClockJumpsToTheCurrentTimeAfterALongViewerRun) {
  session_ = std::make_unique<console::HeadlessSession>(
      console::At("10:15:30.00"), [this](console::Console& con) { RunGame(con, game_); });
  s().Host().SetMarker(67);
  s().Type("Ann\r");
  s().Advance(seconds(2));
  const int before = ClockSeconds(TextAt(s(), board::kClock, 8));
  // The player reads the help for a minute.
  s().Host().OnProgram([this](const std::vector<std::string>&) {
    s().Host().WaitUntil(s().Host().Now() + seconds(60), console::TimeSource::WaitFor::kSound);
    return true;
  });
  s().Press(FunctionKey(1));
  s().RunUntilWaiting();
  s().Advance(seconds(1));
  s().RethrowError();
  const int after = ClockSeconds(TextAt(s(), board::kClock, 8));
  EXPECT_GE(after - before, 60);
  EXPECT_LE(after - before, 62);
  EXPECT_EQ(s().Screen().RawRow(), 5);  // the clock puts the cursor back into the field
  EXPECT_EQ(s().Screen().RawCol(), 16);
}

}  // namespace
}  // namespace flow
