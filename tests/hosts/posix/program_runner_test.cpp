// SPDX-License-Identifier: MIT
#include "hosts/posix/program_runner.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "hosts/posix/program_trouble.h"
#include "support/scratch_folder.h"

namespace console {
namespace {

namespace fs = std::filesystem;

// A scratch folder of the test's own.
class ProgramRunnerTest : public testing::Test {
 protected:
  void TearDown() override {
    for (const pid_t pid : Recorded()) kill(pid, SIGKILL);  // whatever a failed case left
  }
  // A file where the program notes the ids of the processes it starts, one a line.
  std::string PidFile() const { return (scratch_ / "pids").string(); }
  // Without a pid file the first read fails and the list is empty, so callers need not check
  // whether the program got as far as writing it.
  std::vector<pid_t> Recorded() const {
    std::vector<pid_t> pids;
    std::ifstream in(PidFile());
    for (pid_t pid = 0; in >> pid;) pids.push_back(pid);
    return pids;
  }
  // RunAndWait on a thread of its own, which must come back within seconds; what it started
  // is killed otherwise, and the case fails.
  std::optional<ProgramEnd> RunWithin(const std::vector<std::string>& argv, SignalFlags* signals,
                                      int terminal = -1) {
    // The lambda holds references to the parameters, so neither way out may be taken while the
    // thread runs: the late one waits after the kill, the other calls get() once the result is
    // ready.
    auto run = std::async(std::launch::async, [&] { return RunAndWait(argv, signals, terminal); });
    if (run.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Killing the recorded processes is what lets RunAndWait return, so a program that might
      // hang has to write its id to the pid file.
      for (const pid_t pid : Recorded()) kill(pid, SIGKILL);
      run.wait();
      return std::nullopt;
    }
    return run.get();
  }

  testing_support::ScratchFolder folder_{"program-runner-test",
                                         testing_support::ScratchFolder::Enter::kNo};
  const fs::path scratch_ = folder_.Path();
};

// Gone, or a zombie that nobody has reaped yet: it runs no more.
bool Gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  // No stat file means that the process is gone and has been reaped.
  if (!std::getline(stat, line)) return true;
  // The command name stands in parentheses and may hold spaces or a ')' itself, so the last ')' is
  // the one to count from. In "42 (sh) Z 1" it is at index 6 and the state letter at index 8.
  return line[line.rfind(')') + 2] == 'Z';
}

TEST_F(ProgramRunnerTest, CtrlCWhileTheProgramRunsIsARequestToEnd) {
  // Made before the program starts, since the program sends SIGINT to its parent, this process,
  // which would otherwise die of it. exec keeps both the process id and the ignored signal, so the
  // id written down is that of the sleep, and it ignores SIGINT as well.
  SignalFlags signals;
  // The program stands for the viewer, which the player's Ctrl+C reaches too; the game's is
  // the one that counts here.
  const auto end =
      RunWithin({"/bin/sh", "-c",
                 "echo $$ > '" + PidFile() + "'; trap '' INT; kill -INT $PPID; exec sleep 600"},
                &signals);
  ASSERT_TRUE(end) << "Ctrl+C left the game waiting for the program";
  EXPECT_TRUE(end->asked_to_end);
  // RunAndWait looks at the request without using it up: the signal is still in the flags for its
  // caller to take.
  EXPECT_EQ(signals.Take().end_signal, SIGINT);
}

TEST_F(ProgramRunnerTest, WhatIgnoresTheRequestToEndIsKilledAfterAShortGrace) {
  // The interpreter ends at once; the viewer it started ignores SIGTERM, and so does the
  // process that one started.
  SignalFlags signals;
  // Ignored signals are inherited, so the sleep ignores SIGTERM and SIGHUP like its shell. The
  // script records the sleep's id ($!) and then its own ($$).
  const fs::path viewer = scratch_ / "viewer.sh";
  std::ofstream(viewer) << "trap '' TERM HUP\nsleep 600 &\necho $! >> '" << PidFile()
                        << "'\necho $$ >> '" << PidFile() << "'\nwait\n";
  // Holds SIGTERM back until both ids are in the file. Sent earlier, it could hit the viewer
  // before its trap is set, and the test would pass without needing the kill.
  const std::string both_started =
      "while [ \"$(wc -l < '" + PidFile() + "' 2>/dev/null)\" != 2 ]; do sleep 0.01; done";
  const auto begun = std::chrono::steady_clock::now();
  const auto end =
      RunWithin({"/bin/sh", "-c",
                 "sh '" + viewer.string() + "' & " + both_started + "; kill -TERM $PPID; wait"},
                &signals);
  ASSERT_TRUE(end) << "the game waited for a viewer that ignores SIGTERM";
  EXPECT_TRUE(end->asked_to_end);
  // Three seconds leave room for the start and the grace, yet stay far below the 10 seconds of
  // RunWithin and the 600 of the sleep.
  EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(3));
  // With an empty list the loop below would check nothing and pass.
  ASSERT_EQ(Recorded().size(), 2u);
  for (const pid_t pid : Recorded()) EXPECT_TRUE(Gone(pid)) << pid << " outlived the game";
  EXPECT_EQ(signals.Take().end_signal, SIGTERM);
}

TEST_F(ProgramRunnerTest, ATerminalThatGoesAwayEndsTheProgram) {
  int terminal = -1, other_end = -1;
  ASSERT_EQ(openpty(&other_end, &terminal, nullptr, nullptr, nullptr), 0);
  // Closing the master side hangs up the slave, so the terminal is already gone when RunAndWait
  // gets it.
  close(other_end);  // the terminal is gone: its window closed
  SignalFlags signals;
  const auto end =
      RunWithin({"/bin/sh", "-c", "trap '' HUP; echo $$ > '" + PidFile() + "'; exec sleep 600"},
                &signals, terminal);
  // Closed after the run, which uses the descriptor, and before the ASSERT, which would leave the
  // test early.
  close(terminal);
  ASSERT_TRUE(end) << "the game waited on a terminal that went away";
  EXPECT_TRUE(end->terminal_gone);
  // Losing the terminal counts as a request to end, though no signal was sent to the game.
  EXPECT_TRUE(end->asked_to_end);
}

TEST_F(ProgramRunnerTest, WithoutARequestTheProgramRunsToItsEndAndItsErrorsPassOn) {
  testing::internal::CaptureStderr();
  const auto end = RunWithin(
      {"/bin/sh", "-c", "echo first >&2; printf '\\033[31mlast\\t one\\n\\n' >&2; exit 3"},
      nullptr);
  const std::string passed_on = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(end);
  EXPECT_TRUE(end->started);
  EXPECT_TRUE(end->exited);
  EXPECT_EQ(end->exit_status, 3);
  EXPECT_FALSE(end->asked_to_end);
  // The last line that is not empty, made fit for a message: the colour sequence is dropped and
  // the tab becomes a space, which together with the space after it gives two.
  EXPECT_EQ(end->last_error_line, "last  one");
  // What is passed on keeps every byte, the colour sequence and the empty line included.
  EXPECT_EQ(passed_on, "first\n\033[31mlast\t one\n\n");
}

TEST(ProgramTrouble, SaysInOneLineWhyTheCommandDidNotDoItsWork) {
  const std::vector<std::string> sh = {"/bin/sh", "-c", "kavro readme.hlp"};
  const std::vector<std::string> comspec = {"/opt/nothing/cmd", "/C", "kavro readme.hlp"};
  ProgramEnd ok;
  ok.started = ok.exited = true;
  ProgramEnd not_found = ok;
  // A shell exits with 127 when it cannot find the command.
  not_found.exit_status = 127;
  not_found.last_error_line = "sh: 1: kavro: not found";
  ProgramEnd silent = ok;
  silent.exit_status = 2;
  // Ended by a signal, so started is set but exited is not, and end_signal says which one it was.
  ProgramEnd crashed;
  crashed.started = true;
  crashed.end_signal = SIGSEGV;
  ProgramEnd not_started;
  not_started.start_error = ENOENT;
  // Differs from a crash in asked_to_end: an end the game itself brought about is no trouble, and
  // nothing is told.
  ProgramEnd ended_by_the_game = crashed;
  ended_by_the_game.end_signal = SIGTERM;
  ended_by_the_game.asked_to_end = true;
  const std::optional<std::string> path = "/usr/bin:/bin";
  const struct {
    const char* name;
    std::vector<std::string> argv;
    ProgramEnd end;
    std::optional<std::string> path;
    std::optional<std::string> told;
  } cases[] = {
      {"it worked", sh, ok, path, std::nullopt},
      {"the game ended it", sh, ended_by_the_game, path, std::nullopt},
      {"no kavro", sh, not_found, path,
       "the command \"kavro readme.hlp\" failed: sh: 1: kavro: not found"},
      {"no PATH", sh, not_found, std::nullopt,
       "the command \"kavro readme.hlp\" failed: sh: 1: kavro: not found (PATH is not set)"},
      {"an empty PATH", sh, not_found, "",
       "the command \"kavro readme.hlp\" failed: sh: 1: kavro: not found (PATH is not set)"},
      {"an unusable COMSPEC", comspec, not_started, path,
       "the command \"kavro readme.hlp\" failed: cannot start /opt/nothing/cmd: No such file or "
       "directory"},
      {"no words", sh, silent, path,
       "the command \"kavro readme.hlp\" failed: /bin/sh ended with status 2"},
      {"a signal",
       {"viewer", "readme.hlp"},
       crashed,
       path,
       "the command \"viewer readme.hlp\" failed: viewer was ended by signal 11 (" +
           std::string(strsignal(SIGSEGV)) + ")"},
  };
  // The program's last error line is preferred as the reason, and the exit status serves when
  // there is none. An empty PATH is reported like a missing one.
  for (const auto& c : cases) {
    EXPECT_EQ(ProgramTrouble(c.argv, c.end, c.path), c.told) << c.name;
  }
}

}  // namespace
}  // namespace console
