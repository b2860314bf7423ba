// SPDX-License-Identifier: MIT
#include "hosts/posix/end_latch.h"

#include <gtest/gtest.h>

#include <csignal>

#include "console/fatal_error.h"

namespace console {
namespace {

// The signal number of the EndRequest thrown, or -1 when none was.
int Thrown(EndLatch& latch) {
  try {
    latch.ThrowIfPending();
  } catch (const EndRequest& end) {
    return end.Signal();
  }
  return -1;
}

TEST(EndLatch, TheFirstRequestIsThrownOnceAndLaterOnesChangeNothing) {
  const struct {
    const char* name;
    std::vector<int> before;  // requests before the throw; the first one is thrown
    std::vector<int> after;   // requests once it was thrown
  } cases[] = {
      {"one signal", {SIGTERM}, {}},
      {"a closed window (no signal)", {0}, {SIGINT}},
      {"two requests", {SIGHUP, SIGINT}, {SIGTERM, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EndLatch latch;
    EXPECT_EQ(Thrown(latch), -1);  // nothing asked: nothing thrown
    for (const int s : c.before) latch.Request(s);
    EXPECT_TRUE(latch.Pending());
    EXPECT_FALSE(latch.Thrown());
    EXPECT_EQ(Thrown(latch), c.before.front());
    EXPECT_TRUE(latch.Thrown());
    // The end path runs undisturbed.
    for (const int s : c.after) latch.Request(s);
    EXPECT_FALSE(latch.Pending());
    EXPECT_EQ(Thrown(latch), -1);
  }
}

}  // namespace
}  // namespace console
