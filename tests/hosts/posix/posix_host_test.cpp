// SPDX-License-Identifier: MIT
#include "hosts/posix/posix_host.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "console/fatal_error.h"
#include "support/scratch_folder.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// The system half alone, with a display and an input that do nothing.
class BareHost final : public PosixHost {
 public:
  void Present(const TextScreen&, const ScreenDamage&) override {}
  void ConnectKeyboard(KeyboardInput&) override {}
  // The order matters: signals are taken over first and the latch is asked afterwards, so a signal
  // raised before the call is thrown by that same call.
  void TakeInput() override {
    TakeSignals();
    EndRequests().ThrowIfPending();
  }
  // True means the program did its work. A failure gives false and leaves a note, which is told
  // when the host is destroyed.
  bool RunProgram(const std::vector<std::string>& argv) override {
    return NoteHowItEnded(argv, RunAndWaitFor(argv, true));
  }
  void WaitUntil(Nanos, WaitFor) override {}
  using PosixHost::Note;
  using PosixHost::TellNotes;
  // Where the screen file went.
  const std::string& RunFolder() { return static_cast<PosixFiles&>(Files()).RunFolderPath(); }
};

// A scratch folder of the test's own, and XDG_RUNTIME_DIR pointing where the test says.
class PosixHostTest : public testing::Test {
 protected:
  // An unset variable leaves old_runtime_ empty, which TearDown tells apart from one set to an
  // empty string.
  void SetUp() override {
    if (const char* old = std::getenv("XDG_RUNTIME_DIR")) old_runtime_ = old;
  }
  // The environment belongs to the whole process, so a value left behind would reach the tests
  // that run next.
  void TearDown() override {
    if (old_runtime_) {
      setenv("XDG_RUNTIME_DIR", old_runtime_->c_str(), 1);
    } else {
      unsetenv("XDG_RUNTIME_DIR");
    }
  }
  testing_support::ScratchFolder folder_{"posix-host-test",
                                         testing_support::ScratchFolder::Enter::kNo};
  // Initialised from folder_, so it has to stay declared after it.
  const fs::path scratch_ = folder_.Path();
  std::optional<std::string> old_runtime_;
};

TEST_F(PosixHostTest, ClockEnvironmentAndTimeOfDay) {
  setenv("TARVO_TEST_VALUE", "x y", 1);
  unsetenv("TARVO_TEST_UNSET");
  BareHost host;
  // The host is its own clock: Time() has to return the same object, not a second time source.
  EXPECT_EQ(&host.Time(), static_cast<TimeSource*>(&host));
  EXPECT_EQ(host.Environment("TARVO_TEST_VALUE"), "x y");
  EXPECT_EQ(host.Environment("TARVO_TEST_UNSET"), std::nullopt);
  const Nanos first = host.Now();
  EXPECT_GE(first, Nanos(0));
  EXPECT_GE(host.Now(), first);
  const double day = host.HostTimeOfDay();
  // Seconds since midnight: 24 * 60 * 60 = 86400 would already be the next day, so the upper bound
  // is excluded.
  EXPECT_GE(day, 0.0);
  EXPECT_LT(day, 86400.0);
}

TEST_F(PosixHostTest, ASignalBecomesOneEndRequest) {
  BareHost host;
  // Raised after the host is made, because SIGTERM would by default end the test program. raise
  // returns once the handler has run, so the request is there for TakeInput.
  std::raise(SIGTERM);
  try {
    host.TakeInput();
    FAIL() << "no end request";
  } catch (const EndRequest& end) {
    EXPECT_EQ(end.Signal(), SIGTERM);
  }
  std::raise(SIGHUP);
  EXPECT_NO_THROW(host.TakeInput());  // the end path runs undisturbed
}

TEST_F(PosixHostTest, FilesOnDiskAndTheMarkerInTheRuntimeFolder) {
  // Set before the host is made, which is in time however early the host reads it.
  setenv("XDG_RUNTIME_DIR", scratch_.c_str(), 1);
  BareHost host;
  // The screen file goes to the game's own folder in the runtime folder.
  const std::string file = "scr.tmp";
  const std::vector<std::uint8_t> bytes = {0xFD, 0, 1, 2, 255};
  host.Files().Write(file, bytes);
  // The size is an upper limit and not a demand: 5 bytes are stored, 4007 are allowed, and exactly
  // the 5 come back.
  EXPECT_EQ(host.Files().Read(file, 4007), bytes);
  const fs::path stored = fs::path(host.RunFolder()) / file;
  // The file is at tarvo/<run folder>/scr.tmp, so two steps up from it lead to tarvo.
  EXPECT_EQ(stored.parent_path().parent_path(), scratch_ / "tarvo");
  EXPECT_TRUE(fs::exists(stored));
  host.Files().Delete(file);
  EXPECT_FALSE(fs::exists(stored));
  const struct {
    const char* what;
    std::function<void()> step;
  } refused[] = {
      {"cannot read ", [&] { host.Files().Read(file, 4007); }},
      {"cannot delete ", [&] { host.Files().Delete(file); }},
      {"cannot write ", [&] { host.Files().Write("none/scr.tmp", bytes); }},
  };
  // The file was deleted above, so reading and deleting it must fail. The write is refused for its
  // name, which holds a path.
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    try {
      r.step();
      FAIL() << "not refused";
    } catch (const PlatformError& error) {
      // rfind with position 0 can match at the start alone, so this asks whether the message
      // begins with the expected words.
      EXPECT_EQ(std::string(error.what()).rfind(r.what, 0), 0u) << error.what();
    }
  }

  EXPECT_EQ(host.Files().ReadRunMarker(), std::nullopt);
  EXPECT_TRUE(host.Files().WriteRunMarker(67));
  EXPECT_EQ(host.Files().ReadRunMarker(), 67);
  // The marker sits in tarvo itself, beside the run folder, and its first byte is the value as
  // given: 67 goes in, 67 is read.
  std::ifstream marker(scratch_ / "tarvo" / "intro-shown", std::ios::binary);
  EXPECT_EQ(marker.get(), 67);
}

TEST_F(PosixHostTest, AMarkerThatCannotBeStoredIsToldAfterTheEndWithTheOtherNotes) {
  // The runtime folder is a plain file: the marker's folder cannot be made in it.
  const fs::path plain = scratch_ / "plain";
  std::ofstream(plain) << "x";
  setenv("XDG_RUNTIME_DIR", plain.c_str(), 1);
  testing::internal::CaptureStderr();
  {
    BareHost host;
    // A marker that cannot be stored is reported by the result and a note, not by an exception, so
    // the game can go on.
    EXPECT_FALSE(host.Files().WriteRunMarker(67));
    host.Note("a note of the host's own");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // nothing until the end
    // Fetching the text ended the first capture. A new one has to start before the closing brace,
    // where the host's destructor prints the notes.
    testing::internal::CaptureStderr();
  }
  const std::string told = testing::internal::GetCapturedStderr();
  // The notes come in the order they arose, each with its own "tarvo: " and line end.
  EXPECT_EQ(told,
            "tarvo: the intro will show again next time: intro marker: cannot create folder " +
                plain.string() + "/tarvo: Not a directory\n" + "tarvo: a note of the host's own\n");
}

TEST_F(PosixHostTest, NotesAreToldOnce) {
  BareHost host;
  host.Note("once");
  testing::internal::CaptureStderr();
  host.TellNotes();
  host.TellNotes();
  // The capture ends while the host still lives, so it holds what the two calls printed and
  // nothing from the destructor.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "tarvo: once\n");
}

TEST_F(PosixHostTest, AHelpThatCannotBeShownIsToldInOneLineAfterTheEnd) {
  const std::string missing = "tarvo-test-no-such-viewer readme.hlp";
  const struct {
    const char* name;
    std::vector<std::string> argv;
    std::optional<std::string> path;
    std::vector<std::string> told;  // what the line holds
  } cases[] = {
      {"no viewer",
       {"/bin/sh", "-c", missing},
       "/usr/bin:/bin",
       {"tarvo-test-no-such-viewer", "not found"}},
      {"no PATH", {"/bin/sh", "-c", missing}, std::nullopt, {"not found", "(PATH is not set)"}},
      {"an unusable interpreter",
       {(scratch_ / "cmd").string(), "/C", missing},
       "/usr/bin:/bin",
       {"cannot start " + (scratch_ / "cmd").string() + ": No such file or directory"}},
  };
  // Copied into a string, because the pointer from getenv need not stay valid once setenv or
  // unsetenv changes the variable.
  const std::optional<std::string> old_path =
      std::getenv("PATH") ? std::optional<std::string>(std::getenv("PATH")) : std::nullopt;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string told;
    {
      BareHost host;
      if (c.path) {
        setenv("PATH", c.path->c_str(), 1);
      } else {
        // Removing PATH differs from setting it to "": this case needs it gone. /bin/sh still
        // starts, since it is given by its full path.
        unsetenv("PATH");
      }
      testing::internal::CaptureStderr();
      host.RunProgram(c.argv);
      host.RunProgram(c.argv);  // F1 again: the same reason is told once
      if (old_path) setenv("PATH", old_path->c_str(), 1);
      testing::internal::GetCapturedStderr();  // the interpreter's own words, on the screen
      testing::internal::CaptureStderr();
    }
    told = testing::internal::GetCapturedStderr();
    // The message quotes the last element of argv, the command meant for the interpreter, and
    // leaves the interpreter out.
    const std::string prefix = "tarvo: the command \"" + missing + "\" failed: ";
    EXPECT_EQ(told.rfind(prefix, 0), 0u) << told;
    // Two failed runs with the same reason must add up to a single line.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    for (const std::string& part : c.told) EXPECT_NE(told.find(part), std::string::npos) << told;
  }
}

TEST_F(PosixHostTest, RunsAProgramAndWaitsForIt) {
  BareHost host;
  const fs::path done = scratch_ / "done";
  // RunProgram waits for the shell to end, so the file can be looked for as soon as it returns.
  EXPECT_TRUE(host.RunProgram({"/bin/sh", "-c", "echo ran > '" + done.string() + "'"}));
  EXPECT_TRUE(fs::exists(done));
  // This one fails at the start, not by its exit status, and gives the same false.
  EXPECT_FALSE(host.RunProgram({(scratch_ / "no-such-program").string()}));
}

}  // namespace
}  // namespace console
