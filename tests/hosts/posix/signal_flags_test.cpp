// SPDX-License-Identifier: MIT
#include "hosts/posix/signal_flags.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace hosts::posix {
namespace {

// Runs `body` in a child process of its own (the handlers are the process's) and gives its
// wait status; the child's exit code says what it saw. A child that stops is continued and
// reported as stopped.
struct ChildEnd {
  bool stopped = false;
  int status = 0;
};

ChildEnd InChild(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    // A process group of its own, whose parent is in another group of the session: such a
    // group is never orphaned, so the system lets a stop signal stop it however the tests
    // themselves were started (in an orphaned group SIGTSTP is thrown away).
    setpgid(0, 0);
    _exit(body());
  }
  ChildEnd end;
  int status = 0;
  while (waitpid(child, &status, WUNTRACED) < 0) {
  }
  if (WIFSTOPPED(status)) {
    end.stopped = true;
    kill(child, SIGKILL);
    kill(child, SIGCONT);
    waitpid(child, &status, 0);
  }
  end.status = status;
  return end;
}

std::string SignalName(int signal_number) { return strsignal(signal_number); }

TEST(SignalFlags, RequestsToEndThatArriveTogetherAreOneRequest) {
  const std::vector<std::vector<int>> mixes = {
      {SIGTERM, SIGHUP},  {SIGHUP, SIGTERM},        {SIGINT, SIGTERM},
      {SIGTERM, SIGINT},  {SIGINT, SIGHUP},         {SIGHUP, SIGINT},
      {SIGTERM, SIGTERM}, {SIGINT, SIGINT, SIGINT}, {SIGHUP, SIGINT, SIGTERM},
  };
  for (const auto& mix : mixes) {
    std::string name;
    for (const int s : mix) name += SignalName(s) + " ";
    SCOPED_TRACE(name);
    const ChildEnd end = InChild([&] {
      SignalFlags flags;
      for (const int s : mix) raise(s);
      const SignalNotes notes = flags.Take();
      return notes.end_signal == mix.front() ? 0 : 1;
    });
    ASSERT_TRUE(WIFEXITED(end.status)) << "ended by " << SignalName(WTERMSIG(end.status));
    EXPECT_EQ(WEXITSTATUS(end.status), 0) << "not the first signal's request";
  }
}

TEST(SignalFlags, ARequestAfterTheFirstHadTimeToWorkTakesItsDefaultCourse) {
  // With no time needed for the first to work, the second request is already a late one.
  for (const bool taken_first : {false, true}) {
    SCOPED_TRACE(taken_first ? "after the game took the first" : "before the game took it");
    const ChildEnd end = InChild([&] {
      SignalFlags flags(console::Nanos(0));
      raise(SIGTERM);
      if (taken_first) flags.Take();
      raise(SIGHUP);
      return 0;
    });
    ASSERT_TRUE(WIFSIGNALED(end.status));
    EXPECT_EQ(WTERMSIG(end.status), SIGHUP);
  }
}

TEST(SignalFlags, AGameContinuedBeforeItStoppedItselfDoesNotStop) {
  // Ctrl+Z, and the shell's continue before the game got round to stopping.
  ChildEnd end = InChild([] {
    SignalFlags flags;
    raise(SIGTSTP);
    raise(SIGCONT);
    const SignalNotes notes = flags.Take();
    flags.StopProcess();
    return notes.suspend && notes.resumed ? 0 : 1;
  });
  EXPECT_FALSE(end.stopped) << "it stopped with nobody left to continue it";
  ASSERT_TRUE(WIFEXITED(end.status));
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
  // Ctrl+Z again after a continue: this one stops it.
  end = InChild([] {
    SignalFlags flags;
    raise(SIGTSTP);
    raise(SIGCONT);
    raise(SIGTSTP);
    flags.Take();
    flags.StopProcess();
    return 0;
  });
  EXPECT_TRUE(end.stopped);
}

}  // namespace
}  // namespace hosts::posix

namespace hosts::posix {
namespace {

constexpr int kEndingByDefault[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGUSR1,
                                    SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU,
                                    SIGXFSZ, SIGPWR,  SIGSTKFLT, SIGPIPE, SIGIO};

// Every signal whose default would end the game at once is a request to end instead; after
// the end, the game's three answer with its status and every other ends it by itself.
TEST(SignalFlags, EverySignalThatEndsByDefaultIsARequestThenTheEnd) {
  for (const int s : kEndingByDefault) {
    SCOPED_TRACE(SignalName(s));
    EXPECT_TRUE(SignalFlags::EndsByDefault(s));
    const ChildEnd end = InChild([s] {
      int seen = 0;
      {
        SignalFlags flags;
        // Sent by another process, as kill(1) sends it.
        const pid_t sender = fork();
        if (sender == 0) _exit(kill(getppid(), s) == 0 ? 0 : 1);
        while (waitpid(sender, nullptr, 0) < 0) {
        }
        seen = flags.Take().end_signal;
      }
      if (seen != s) return 1;
      const rlimit no_core{0, 0};  // SIGQUIT's core is not wanted in the build tree
      setrlimit(RLIMIT_CORE, &no_core);
      SignalFlags::EndBy(s);
      return 0;
    });
    const bool answered = s == SIGINT || s == SIGTERM || s == SIGHUP;
    if (answered) {
      ASSERT_TRUE(WIFEXITED(end.status)) << "ended by " << SignalName(WTERMSIG(end.status));
      EXPECT_EQ(WEXITSTATUS(end.status), 0) << "no request to end";
    } else {
      ASSERT_TRUE(WIFSIGNALED(end.status)) << "exit status " << WEXITSTATUS(end.status);
      EXPECT_EQ(WTERMSIG(end.status), s);
    }
  }
  for (const int s : {SIGWINCH, SIGTSTP, SIGCONT, SIGCHLD})
    EXPECT_FALSE(SignalFlags::EndsByDefault(s));
}

// A write of the game's own past the largest file the system allows fails (and is reported
// as a full disk is); the SIGXFSZ it raises is no request to end.
TEST(SignalFlags, AFileSizeLimitOfTheGamesOwnWriteIsNoRequest) {
  const ChildEnd end = InChild([] {
    SignalFlags flags;
    char name[] = "/tmp/tarvo-fsize-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) return 2;
    unlink(name);
    const rlimit limit{16, 16};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
    const char bytes[32] = {};
    const bool failed = write(fd, bytes, sizeof bytes) == 16 && write(fd, bytes, 16) < 0;
    close(fd);
    return failed && flags.Take().end_signal == 0 ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(end.status)) << "ended by " << SignalName(WTERMSIG(end.status));
  EXPECT_EQ(WEXITSTATUS(end.status), 0);
}

}  // namespace
}  // namespace hosts::posix
