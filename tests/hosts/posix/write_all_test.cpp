// SPDX-License-Identifier: MIT
#include "hosts/posix/write_all.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <thread>

namespace console {
namespace {

// Runs WriteAll against real descriptors and judges it by what comes out. A second thread drains a
// pipe so that data larger than the pipe can pass, and descriptors that cannot be written must
// give false with errno telling the reason.
TEST(WriteAll, EveryByteArrivesThroughAPipeFarSmallerThanTheData) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const int pipe_size = fcntl(fds[1], F_GETPIPE_SZ);
  ASSERT_GT(pipe_size, 0);
  std::string data(static_cast<std::size_t>(pipe_size) * 8 + 123, '\0');
  // The pattern repeats after 251 bytes, so a chunk out of place by 4096 bytes, say, shows in the
  // comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7 % 251);
  std::string received;
  std::thread reader([&] {
    char buffer[1000];  // small reads, so the writer finds the pipe full again and again
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
    }
  });
  const bool written = WriteAll(fds[1], data.data(), data.size());
  // The reader's loop ends when read gives 0, which needs the write end closed; joining first
  // would wait forever.
  close(fds[1]);
  reader.join();
  close(fds[0]);
  EXPECT_TRUE(written);
  EXPECT_EQ(received.size(), data.size());
  EXPECT_TRUE(received == data);
}

TEST(WriteAll, AFailedWriteSaysWhy) {
  const struct {
    const char* name;
    const char* path;
    int flags;
    int error;
  } cases[] = {
      {"a full device", "/dev/full", O_WRONLY, ENOSPC},
      {"a descriptor open for reading", "/dev/null", O_RDONLY, EBADF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const int fd = open(c.path, c.flags | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    errno = 0;
    EXPECT_FALSE(WriteAll(fd, "tarvo", 5));
    EXPECT_EQ(errno, c.error);
    close(fd);
  }
  EXPECT_TRUE(WriteAll(-1, "", 0));  // nothing to write is written at once
}

}  // namespace
}  // namespace console
