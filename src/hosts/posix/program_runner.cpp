// SPDX-License-Identifier: MIT
#include "hosts/posix/program_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "hosts/posix/descriptor.h"
#include "hosts/posix/write_all.h"

// POSIX has the program declare it; glibc declares it as well, under _GNU_SOURCE.
extern char** environ;  // NOLINT(readability-redundant-declaration): see above

namespace console {
namespace {

using Clock = std::chrono::steady_clock;

// How often the wait looks at the program where the system cannot tell its end on a
// descriptor.
constexpr int kLookEveryMs = 50;
// Of what the program writes on its standard error, this much of the end is kept.
constexpr std::size_t kKeptError = 4096;

// The signal dispositions of the game while a program runs, put back when it ends.
class WhileProgramRuns {
 public:
  WhileProgramRuns() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction standard = ignore;
    standard.sa_handler = SIG_DFL;
    sigaction(SIGQUIT, &ignore, &quit_);
    sigaction(SIGTSTP, &standard, &stop_);
  }
  ~WhileProgramRuns() {
    sigaction(SIGQUIT, &quit_, nullptr);
    sigaction(SIGTSTP, &stop_, nullptr);
  }
  WhileProgramRuns(const WhileProgramRuns&) = delete;
  WhileProgramRuns& operator=(const WhileProgramRuns&) = delete;

 private:
  struct sigaction quit_ = {};
  struct sigaction stop_ = {};
};

// The processes that `pid` started, and theirs: the command interpreter that runs the viewer
// does not pass a request to end on to it, so each of them is told directly.
std::vector<pid_t> Descendants(pid_t pid) {
  constexpr std::size_t kMostFound = 256;  // more than a viewer ever starts
  std::vector<pid_t> found;
  std::vector<pid_t> parents{pid};
  while (!parents.empty() && found.size() < kMostFound) {
    const pid_t parent = parents.back();
    parents.pop_back();
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(parent) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
      std::ifstream children(task.path() / "children");
      pid_t child = 0;
      while (children >> child && found.size() < kMostFound) {
        found.push_back(child);
        parents.push_back(child);
      }
    }
  }
  return found;
}

// A process that runs (or is stopped): not gone, and no zombie waiting for its parent.
bool Alive(pid_t pid) {
  if (kill(pid, 0) != 0) return false;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t name_end = line.rfind(')');
  return name_end == std::string::npos || name_end + 2 >= line.size() || line[name_end + 2] != 'Z';
}

// What the program writes on its standard error: passed on to the game's, the end kept.
class ErrorOutput {
 public:
  explicit ErrorOutput(int fd) : fd_(fd) {}
  int Fd() const { return fd_.get(); }

  // Takes what is there without waiting; at its end the descriptor is closed.
  void Take() {
    char buffer[1024];
    for (;;) {
      const ssize_t n = read(fd_.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && errno == EAGAIN) return;
      if (n <= 0) {
        fd_.Close();
        return;
      }
      PassOn(buffer, static_cast<std::size_t>(n));
      kept_.append(buffer, static_cast<std::size_t>(n));
      if (kept_.size() > 2 * kKeptError) kept_.erase(0, kept_.size() - kKeptError);
    }
  }

  // The last line that holds anything but blanks, without control characters or sequences.
  std::string LastLine() const {
    std::string line, last;
    for (std::size_t i = 0; i < kept_.size(); ++i) {
      const auto c = static_cast<unsigned char>(kept_[i]);
      if (c == '\n') {
        if (line.find_first_not_of(' ') != std::string::npos) last = line;
        line.clear();
      } else if (c == 0x1B) {  // an escape sequence: ESC [ parameters final, or ESC and one
        if (i + 1 < kept_.size() && kept_[i + 1] == '[') {
          for (i += 2; i < kept_.size() && !(kept_[i] >= 0x40 && kept_[i] <= 0x7E); ++i) {
          }
        } else {
          ++i;
        }
      } else if (c == '\t') {
        line += ' ';
      } else if (c >= 0x20 && c != 0x7F) {
        line += static_cast<char>(c);
      }
    }
    if (line.find_first_not_of(' ') != std::string::npos) last = line;
    const std::size_t first = last.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    last = last.substr(first, last.find_last_not_of(' ') - first + 1);
    if (last.size() > 200) last = last.substr(0, 200);
    return last;
  }

 private:
  // The game's standard error may be a pipe that nobody reads any more: that must not end
  // the game.
  static void PassOn(const char* data, std::size_t size) {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before = {};
    sigaction(SIGPIPE, &ignore, &before);
    WriteAll(STDERR_FILENO, data, size);
    sigaction(SIGPIPE, &before, nullptr);
  }

  Descriptor fd_;
  std::string kept_;
};

// Ends the program and what it started: SIGTERM first, SIGKILL once the grace is over.
class Ender {
 public:
  explicit Ender(pid_t child) : child_(child) {}
  bool Asked() const { return asked_; }
  void Ask() {
    if (asked_) return;
    asked_ = true;
    started_ = Descendants(child_);
    kill_at_ = Clock::now() + kProgramEndGrace;
    kill(child_, SIGTERM);
    for (const pid_t pid : started_) kill(pid, SIGTERM);
  }
  // Milliseconds until the kill falls due, for a wait (0 once it is due).
  int MsUntilKill() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(kill_at_ - Clock::now()).count();
    return static_cast<int>(std::clamp<long long>(left, 0, 60'000));
  }
  // Kills what is left once the grace is over; `child_running`: the child itself is not yet
  // reaped (its id cannot yet be another's).
  void KillWhenDue(bool child_running) {
    if (!asked_ || killed_ || Clock::now() < kill_at_) return;
    killed_ = true;
    if (child_running) {
      for (const pid_t pid : Descendants(child_)) {
        if (std::find(started_.begin(), started_.end(), pid) == started_.end()) {
          started_.push_back(pid);
        }
      }
      kill(child_, SIGKILL);
    }
    for (const pid_t pid : started_) kill(pid, SIGKILL);
  }
  // Once the child has ended: the processes it started may outlive it by a moment while
  // they give the terminal back; the game takes the terminal only after that, or after they
  // were killed.
  void AwaitTheRest() {
    if (!asked_) return;
    for (;;) {
      std::erase_if(started_, [](pid_t pid) { return !Alive(pid); });
      if (started_.empty()) return;
      if (killed_) {
        if (Clock::now() > kill_at_ + kProgramEndGrace) return;  // unkillable: go on
      } else {
        KillWhenDue(false);
      }
      poll(nullptr, 0, 10);
    }
  }

 private:
  pid_t child_;
  bool asked_ = false;
  bool killed_ = false;
  std::vector<pid_t> started_;
  Clock::time_point kill_at_{};
};

// Waits for the program's end, passing a request to end on (see RunAndWait). The wait
// status of the reaped program.
int WaitEndingOnRequest(pid_t child, SignalFlags* signals, int terminal, ErrorOutput& errors,
                        ProgramEnd& end) {
  // A descriptor that turns readable when the program ends (the library's own wrapper is
  // not declared for C++ everywhere); without it the wait looks now and then.
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  Ender ender(child);
  int status = 0;
  for (;;) {
    if (ended < 0) {
      const pid_t done = waitpid(child, &status, WNOHANG);
      if (done == child || (done < 0 && errno != EINTR)) break;
    }
    pollfd watched[4];
    nfds_t count = 0;
    int at_end = -1, at_signals = -1, at_terminal = -1, at_errors = -1;
    if (ended >= 0) {
      at_end = static_cast<int>(count);
      watched[count++] = {ended, POLLIN, 0};
    }
    if (signals != nullptr && !ender.Asked()) {
      at_signals = static_cast<int>(count);
      watched[count++] = {signals->WakeFd(), POLLIN, 0};
    }
    if (terminal >= 0 && !end.terminal_gone && !ender.Asked()) {
      at_terminal = static_cast<int>(count);
      watched[count++] = {terminal, 0, 0};  // only a hang-up or an error shows
    }
    if (errors.Fd() >= 0) {
      at_errors = static_cast<int>(count);
      watched[count++] = {errors.Fd(), POLLIN, 0};
    }
    int timeout = ended < 0 ? kLookEveryMs : -1;
    if (ender.Asked())
      timeout = timeout < 0 ? ender.MsUntilKill() : std::min(timeout, ender.MsUntilKill());
    if (poll(watched, count, timeout) < 0 && errno != EINTR) {
      if (ended >= 0) break;  // cannot watch: the caller waits for the program alone
      poll(nullptr, 0, kLookEveryMs);
    }
    if (at_errors >= 0 && watched[at_errors].revents != 0) errors.Take();
    if (at_terminal >= 0 && (watched[at_terminal].revents & (POLLHUP | POLLERR | POLLNVAL))) {
      end.terminal_gone = true;
    }
    const bool asked = (at_signals >= 0 && signals->EndPending()) || end.terminal_gone;
    if (asked && !ender.Asked()) {
      end.asked_to_end = true;
      ender.Ask();
    }
    if (at_end >= 0 && watched[at_end].revents != 0) break;
    ender.KillWhenDue(true);
  }
  if (ended >= 0) {
    close(ended);
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  ender.AwaitTheRest();
  return status;
}

}  // namespace

ProgramEnd RunAndWait(const std::vector<std::string>& argv, SignalFlags* signals, int terminal) {
  ProgramEnd end;
  if (argv.empty() || argv[0].empty()) {
    end.start_error = ENOENT;
    return end;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH, SIGPIPE}) {
    sigaddset(&defaults, s);
  }
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  // The program's standard error comes through a pipe, so that its last words can be told
  // after the end of the game when it could not do its work.
  int error_pipe[2] = {-1, -1};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const bool piped = pipe2(error_pipe, O_CLOEXEC) == 0;
  if (piped) {
    fcntl(error_pipe[0], F_SETFL, O_NONBLOCK);
    posix_spawn_file_actions_adddup2(&actions, error_pipe[1], STDERR_FILENO);
  }

  WhileProgramRuns dispositions;
  pid_t child = 0;
  const int failed = posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (piped) close(error_pipe[1]);
  ErrorOutput errors(piped ? error_pipe[0] : -1);
  if (failed != 0) {
    end.start_error = failed;
    return end;
  }
  end.started = true;

  const int status = WaitEndingOnRequest(child, signals, terminal, errors, end);
  if (errors.Fd() >= 0) errors.Take();  // what is there; a process it started may keep it open
  if (WIFEXITED(status)) {
    end.exited = true;
    end.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    end.end_signal = WTERMSIG(status);
  }
  end.last_error_line = errors.LastLine();
  return end;
}

}  // namespace console
