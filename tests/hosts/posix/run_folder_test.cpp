// SPDX-License-Identifier: MIT
#include "hosts/posix/run_folder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "console/fatal_error.h"
#include "hosts/posix/posix_files.h"
#include "support/scratch_folder.h"

namespace console {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;
// Passed to Read as the most it may return; a shorter file is read whole.
constexpr std::size_t kScreenFileSize = 4007;

// A file that cannot be opened gives no bytes instead of an error, so comparing with expected
// bytes also fails when the file is missing.
Bytes ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file for
// whatever opens it next.
void WriteBytes(const fs::path& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A runtime folder of the test's own, and a current folder of the player's inside the scratch
// folder, both gone afterwards.
class RunFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(scratch_ / "runtime");
    // create_directory is subject to the umask, so the mode is set outright to make the folder
    // private on any machine.
    fs::permissions(scratch_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    fs::create_directory(scratch_ / "home");
    // Remembered before the change below, because TearDown needs the folder the test program came
    // from.
    home_ = fs::current_path();
    fs::current_path(scratch_ / "home");
  }
  // Runs before the members are destroyed, so the process has left the scratch folder by the time
  // that is removed.
  void TearDown() override { fs::current_path(home_); }
  std::string Runtime() const { return (scratch_ / "runtime").string(); }

  testing_support::ScratchFolder folder_{"run-folder-test",
                                         testing_support::ScratchFolder::Enter::kNo};
  const fs::path scratch_ = folder_.Path();
  fs::path home_;
};

TEST_F(RunFolderTest, TheScreenFileLivesInAPrivateFolderOfTheRunAndGoesWithIt) {
  const Bytes mine = {'t', 'h', 'e', ' ', 'p', 'l', 'a', 'y', 'e', 'r', '\'', 's'};
  // A file of the player's with the very name the game uses, in the current folder: writing,
  // reading or deleting there by mistake would show.
  WriteBytes("scr.tmp", mine);
  const Bytes board(kScreenFileSize, 0x41);
  std::string folder;
  {
    PosixFiles files(Runtime(), nullptr);
    EXPECT_EQ(files.RunFolderPath(), "");  // nothing made before the first file
    // Each round writes the name anew after the Delete of the round before.
    for (int press = 0; press < 3; ++press) {
      files.Write("scr.tmp", board);
      EXPECT_EQ(files.Read("scr.tmp", kScreenFileSize), board);
      files.Delete("scr.tmp");
    }
    // Not deleted again, so the destructor has to remove a folder that still holds a file.
    files.Write("scr.tmp", board);  // the end comes while the viewer runs
    folder = files.RunFolderPath();
    // <runtime>/tarvo/run-<pid>-<n>, a real folder of mode 0700.
    EXPECT_EQ(fs::path(folder).parent_path(), fs::path(Runtime()) / "tarvo");
    // The dash after the id belongs to the check: without it, id 12 would also accept "run-123-0".
    EXPECT_EQ(
        fs::path(folder).filename().string().rfind("run-" + std::to_string(getpid()) + "-", 0), 0u);
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder would fail the next check.
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits, so
    // the mode must be exactly 0700.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(ReadBytes(fs::path(folder) / "scr.tmp"), board);
    EXPECT_EQ(ReadBytes("scr.tmp"), mine);
  }
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(ReadBytes("scr.tmp"), mine);  // the player's file, byte for byte
}

TEST_F(RunFolderTest, WithoutARuntimeFolderTheRunFolderGoesUnderThePrivateFallback) {
  PosixFiles files(std::nullopt, nullptr);
  files.Write("scr.tmp", Bytes(kScreenFileSize, 1));
  // /tmp is shared by all users, so the folder's name carries the effective user id.
  const fs::path expected_parent = "/tmp/tarvo-" + std::to_string(geteuid());
  EXPECT_EQ(fs::path(files.RunFolderPath()).parent_path(), expected_parent);
  EXPECT_EQ(fs::status(files.RunFolderPath()).permissions(), fs::perms::owner_all);
  EXPECT_FALSE(fs::exists("scr.tmp"));
}

TEST_F(RunFolderTest, TwoGamesInTheSameFolderNeverReadEachOthersBoard) {
  PosixFiles first(Runtime(), nullptr);
  PosixFiles second(Runtime(), nullptr);
  const Bytes board_one(kScreenFileSize, 1), board_two(kScreenFileSize, 2);
  first.Write("scr.tmp", board_one);                             // the first presses F1
  second.Write("scr.tmp", board_two);                            // then the second
  EXPECT_EQ(first.Read("scr.tmp", kScreenFileSize), board_one);  // the first leaves help
  // Both objects live in one process, so the id in run-<pid>-<n> is the same and the number after
  // it has to differ.
  EXPECT_NE(first.RunFolderPath(), second.RunFolderPath());
  first.Delete("scr.tmp");
  // Still there after the first game deleted its own file of the same name.
  EXPECT_EQ(second.Read("scr.tmp", kScreenFileSize), board_two);
}

TEST_F(RunFolderTest, FoldersOfGamesThatNoLongerRunAreRemovedWhenANewOneIsMade) {
  // A process that has ended, and one that still runs (the test's parent).
  const pid_t ended = fork();
  // _exit skips the exit handlers and buffered output the child copied from the test program.
  if (ended == 0) _exit(0);
  ASSERT_GT(ended, 0);
  // Until it is reaped, the ended child is a zombie that still holds its process id and could pass
  // for a running game.
  waitpid(ended, nullptr, 0);
  const fs::path tarvo = fs::path(Runtime()) / "tarvo";
  fs::create_directory(tarvo);
  // A tarvo folder open to others would be refused, and the write below would throw before
  // anything is cleaned up.
  fs::permissions(tarvo, fs::perms::owner_all, fs::perm_options::replace);
  const fs::path dead = tarvo / ("run-" + std::to_string(ended) + "-0");
  const fs::path alive = tarvo / ("run-" + std::to_string(getppid()) + "-3");
  // "run-x-1" has no process id and "other" is no run folder: names that do not fit the pattern
  // must be left alone.
  for (const fs::path& folder : {dead, alive, tarvo / "run-x-1", tarvo / "other"}) {
    fs::create_directory(folder);
    WriteBytes(folder / "scr.tmp", {1, 2, 3});
  }
  WriteBytes(tarvo / "intro-shown", {67});
  PosixFiles files(Runtime(), nullptr);
  // Old folders are cleared when the run folder is made, which the first Write does and the
  // constructor does not.
  files.Write("scr.tmp", {9});
  EXPECT_FALSE(fs::exists(dead));
  for (const fs::path& kept : {alive, tarvo / "run-x-1", tarvo / "other", tarvo / "intro-shown"}) {
    EXPECT_TRUE(fs::exists(kept)) << kept;
  }
}

TEST_F(RunFolderTest, AnUnsafeParentOrANameWithAPathIsRefused) {
  const fs::path tarvo = fs::path(Runtime()) / "tarvo";
  const struct {
    const char* name;
    std::function<void()> prepare;
    const char* file;
    const char* reason;
  } cases[] = {
      {"a folder open to others",
       [&] {
         fs::create_directory(tarvo);
         fs::permissions(tarvo, fs::perms::all, fs::perm_options::replace);
       },
       "scr.tmp", "not private"},
      {"a symbolic link",
       [&] {
         fs::create_directory(scratch_ / "elsewhere");
         fs::create_directory_symlink(scratch_ / "elsewhere", tarvo);
       },
       "scr.tmp", "symbolic link"},
      {"a path", [] {}, "../scr.tmp", "not a plain file name"},
      {"the folder itself", [] {}, "..", "not a plain file name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ignored;
    // Each case starts without tarvo. A link is removed without its target, and the error code
    // keeps a failure from throwing.
    fs::remove_all(tarvo, ignored);
    c.prepare();
    PosixFiles files(Runtime(), nullptr);
    try {
      files.Write(c.file, {1});
      ADD_FAILURE() << "not refused";
    } catch (const PlatformError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind(std::string("cannot write ") + c.file + ": ", 0), 0u) << message;
      EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
    // Nothing may have been written through the link before the refusal.
    EXPECT_FALSE(fs::exists(scratch_ / "elsewhere" / "scr.tmp"));
    // This is where "../scr.tmp" leads from the current folder, scratch_/home.
    EXPECT_FALSE(fs::exists(scratch_ / "scr.tmp"));
  }
}

// Reading `name` in `folder` on a thread of its own, which must come back within seconds; a
// read that waits in open(2) on a FIFO is let go by opening the FIFO's other end.
struct ReadOutcome {
  std::optional<Bytes> bytes;
  std::string error;
  bool had_to_be_let_go = false;
};

ReadOutcome ReadWithin(const std::function<Bytes()>& read, const fs::path& fifo) {
  // The task stores an exception in the future and get() throws it again below. Thrown out of a
  // plain thread function, it would end the whole test program.
  std::packaged_task<Bytes()> task(read);
  std::future<Bytes> result = task.get_future();
  std::thread reader(std::move(task));
  ReadOutcome outcome;
  if (result.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    outcome.had_to_be_let_go = true;
    // A reader waiting in open is let go once a writer opens the FIFO, and closing it gives the
    // reader the end of the file. With O_NONBLOCK this open fails when nobody reads, instead of
    // hanging the test too.
    const int writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  // Joined after the FIFO was opened above, since a reader still stuck in open would make this
  // wait forever.
  reader.join();
  try {
    outcome.bytes = result.get();
  } catch (const PlatformError& error) {
    outcome.error = error.what();
  } catch (const std::exception& error) {
    // The changed start makes the caller's check of the message fail, so an exception of another
    // type is not taken for a proper refusal.
    outcome.error = std::string("not a PlatformError: ") + error.what();
  }
  return outcome;
}

TEST_F(RunFolderTest, WhatIsNoPlainFileIsRefusedWithoutWaitingAndAtMostAScreenFileIsRead) {
  fs::create_directory(scratch_ / "outside");
  const fs::path fifo_outside = scratch_ / "outside" / "fifo";
  ASSERT_EQ(mkfifo(fifo_outside.c_str(), 0600), 0);
  const struct {
    const char* name;
    std::function<void(const fs::path&)> put;  // what takes the screen file's place
  } cases[] = {
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
      {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
      {"a link to a FIFO", [&](const fs::path& p) { fs::create_symlink(fifo_outside, p); }},
      {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
      {"a link to a terminal", [](const fs::path& p) { fs::create_symlink("/dev/tty", p); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PosixFiles files(Runtime(), nullptr);
    // The first Write makes the run folder, whose path is needed to put something else in the
    // file's place.
    files.Write("scr.tmp", Bytes(kScreenFileSize, 7));
    const fs::path screen_file = fs::path(files.RunFolderPath()) / "scr.tmp";
    fs::remove(screen_file);
    c.put(screen_file);
    const ReadOutcome outcome =
        ReadWithin([&] { return files.Read("scr.tmp", kScreenFileSize); },
                   fs::is_symlink(screen_file) ? fifo_outside : screen_file);
    EXPECT_FALSE(outcome.had_to_be_let_go) << "the read waited";
    // The message is built only if the check fails, so bytes holds a value whenever it is read
    // here.
    EXPECT_FALSE(outcome.bytes) << "read " << outcome.bytes->size() << " bytes";
    EXPECT_EQ(outcome.error.rfind("cannot read scr.tmp: ", 0), 0u) << outcome.error;
  }
  // A file far longer than a screen file: only a screen file's size is read.
  PosixFiles files(Runtime(), nullptr);
  // 8 << 20 is 8388608 bytes, of which the read below may return the first 4007.
  Bytes huge(8 << 20, 5);
  files.Write("scr.tmp", huge);
  EXPECT_EQ(files.Read("scr.tmp", kScreenFileSize), Bytes(kScreenFileSize, 5));
}

}  // namespace
}  // namespace console
