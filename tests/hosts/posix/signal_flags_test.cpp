// SPDX-License-Identifier: MIT
#include "hosts/posix/signal_flags.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

namespace console {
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
      SignalFlags flags(Nanos(0));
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
}  // namespace console
