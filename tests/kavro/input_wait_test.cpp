// SPDX-License-Identifier: MIT
#include "kavro/input_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <csignal>

namespace kavro {
namespace {

// Checks what WaitForInput reports about a descriptor: input ready, input gone, or the wait
// interrupted. Pipes and a pseudo-terminal take the place of the player's input, so the tests need
// no real keyboard. Each call also passes a signal mask for the wait: the empty one from
// NothingBlocked, or the one that was in force before SIGUSR1 was blocked.
sigset_t NothingBlocked() {
  sigset_t mask;
  sigemptyset(&mask);
  return mask;
}

TEST(KavroInputWait, BytesToReadComeBeforeTheEndThatFollowsThem) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ASSERT_EQ(::write(pipe_ends[1], "q", 1), 1);
  EXPECT_EQ(WaitForInput(pipe_ends[0], NothingBlocked()), InputState::kReady);
  ::close(pipe_ends[1]);  // the end of the input, with the key still unread
  EXPECT_EQ(WaitForInput(pipe_ends[0], NothingBlocked()), InputState::kReady);
  char key = 0;
  // Takes the only byte, so that nothing but the closed write end is left to report.
  ASSERT_EQ(::read(pipe_ends[0], &key, 1), 1);
  EXPECT_EQ(WaitForInput(pipe_ends[0], NothingBlocked()), InputState::kGone);
  ::close(pipe_ends[0]);
}

TEST(KavroInputWait, ATerminalThatHungUpIsGone) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const int terminal = ::open(::ptsname(master), O_RDWR | O_NOCTTY);
  ASSERT_GE(terminal, 0);
  ::close(master);  // the terminal emulator went away
  EXPECT_EQ(WaitForInput(terminal, NothingBlocked()), InputState::kGone);
  ::close(terminal);
}

// SIGUSR1 would end the process by default, so a handler that does nothing has to be installed
// before the signal is let in.
extern "C" void NoteSignal(int) {}

TEST(KavroInputWait, ASignalHeldBackIsLetInWhileWaiting) {
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  struct sigaction before {};
  ASSERT_EQ(::sigaction(SIGUSR1, &action, &before), 0);
  sigset_t held;
  sigemptyset(&held);
  sigaddset(&held, SIGUSR1);
  sigset_t mask;
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &held, &mask), 0);
  ::raise(SIGUSR1);  // comes while held back, before the wait: it must not be missed
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  // The pipe is empty and its write end still open, so only the pending signal can end this wait.
  EXPECT_EQ(WaitForInput(pipe_ends[0], mask), InputState::kInterrupted);
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  ::sigaction(SIGUSR1, &before, nullptr);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace kavro
