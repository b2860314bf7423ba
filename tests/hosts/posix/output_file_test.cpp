// SPDX-License-Identifier: MIT
#include "hosts/posix/output_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "console/fatal_error.h"
#include "support/scratch_folder.h"

namespace console {
namespace {

// Opens paths through OutputFile and checks what is refused, with which message, and which files
// are left on disk afterwards. Refusal turns the PlatformError of a failed construction into its
// text, and Content reads the raw bytes back, so the tests compare the disk and not the object's
// own account. Each test declares its scratch folder first, so the folder is destroyed after the
// OutputFile objects that work in it.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// What the program says when `path` cannot be opened; empty when it opens.
std::string Refusal(const std::string& path) {
  try {
    OutputFile file(path);
    return "";
  } catch (const PlatformError& error) {
    return error.what();
  }
}

struct RefusedCase {
  const char* what;
  std::string path;
  std::function<void(const std::string&)> make;  // puts it at the name
  const char* reason;
};

TEST(OutputFile, WhatIsNoRegularFileIsRefusedWithoutBlockingAndLeftAsItIs) {
  testing_support::ScratchFolder folder("tarvo-output-file");
  const RefusedCase cases[] = {
      {"a folder", "folder", [](const std::string& p) { std::filesystem::create_directory(p); },
       "it is a folder"},
      // Nobody reads it: opening it to write would wait for a reader forever.
      {"a FIFO", "fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       "it is a FIFO, not a file"},
      {"a socket", "socket",
       [](const std::string& p) {
         const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         p.copy(address.sun_path, sizeof address.sun_path - 1);
         // bind creates the socket's entry in the file system and closing the descriptor does not
         // remove it, so the entry is still there when it is tried.
         ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
       },
       "it is a socket, not a file"},
      {"a link to a device", "device",
       [](const std::string& p) { std::filesystem::create_symlink("/dev/null", p); },
       "it is a device, not a file"},
      {"a missing folder", "missing/file", [](const std::string&) {}, "No such file or directory"},
  };
  for (const RefusedCase& c : cases) {
    const std::string& path = c.path;
    c.make(path);
    // symlink_status looks at the link itself, so a link replaced by a file shows up as a changed
    // type. For "missing/file" the type is not_found before and after, so nothing was created.
    const auto before = std::filesystem::symlink_status(path).type();
    EXPECT_EQ(Refusal(path), "cannot write " + path + ": " + c.reason) << c.what;
    EXPECT_EQ(std::filesystem::symlink_status(path).type(), before) << c.what << " changed";
  }
  EXPECT_EQ(Refusal("/dev/full"), "cannot write /dev/full: it is a device, not a file");
  // The path goes into the message unquoted, so an empty one leaves a space right before the
  // colon.
  EXPECT_EQ(Refusal(""), "cannot write : No such file or directory");
}

TEST(OutputFile, ANewFileStaysOnlyWhenKept) {
  testing_support::ScratchFolder folder("tarvo-output-file");
  {
    OutputFile dropped("dropped.out");
    EXPECT_TRUE(std::filesystem::is_regular_file("dropped.out"));
    // Bytes already written do not save the file: without Keep the destructor deletes it.
    ASSERT_EQ(::write(dropped.Descriptor(), "half", 4), 4);
  }
  EXPECT_FALSE(std::filesystem::exists("dropped.out"));

  OutputFile kept("kept.out");
  ASSERT_EQ(::write(kept.Descriptor(), "whole", 5), 5);
  kept.Keep();
  EXPECT_EQ(kept.Close(), 0);
  EXPECT_EQ(kept.Descriptor(), -1);
  EXPECT_EQ(Content("kept.out"), "whole");
}

TEST(OutputFile, AnExistingFileKeepsItsBytesUntilWrittenAndIsNeverDeleted) {
  testing_support::ScratchFolder folder("tarvo-output-file");
  std::ofstream("old.out") << "the old picture";
  {
    // Opening must not truncate, and as Keep is not called, the destructor has to tell a file it
    // found from one it created.
    OutputFile file("old.out");
    EXPECT_EQ(Content("old.out"), "the old picture");
  }
  EXPECT_EQ(Content("old.out"), "the old picture");
}

TEST(OutputFile, TheDescriptorBlocksAgainOnceOpened) {
  testing_support::ScratchFolder folder("tarvo-output-file");
  OutputFile file("mode.out");
  // Were O_NONBLOCK left on, a write to a descriptor that is not ready could fail with EAGAIN
  // instead of waiting.
  EXPECT_EQ(::fcntl(file.Descriptor(), F_GETFL) & O_NONBLOCK, 0);
  // FD_CLOEXEC closes the descriptor in any program this process executes.
  EXPECT_NE(::fcntl(file.Descriptor(), F_GETFD) & FD_CLOEXEC, 0);
}

}  // namespace
}  // namespace console
