#include "hosts/common/program_runner.h"

#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

extern char** environ;

namespace console {
namespace {

// The signal dispositions of the game while a program runs, put back when it ends.
class WhileProgramRuns {
 public:
  WhileProgramRuns() {
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction standard = ignore;
    standard.sa_handler = SIG_DFL;
    sigaction(SIGINT, &ignore, &interrupt_);
    sigaction(SIGQUIT, &ignore, &quit_);
    sigaction(SIGTSTP, &standard, &stop_);
  }
  ~WhileProgramRuns() {
    sigaction(SIGINT, &interrupt_, nullptr);
    sigaction(SIGQUIT, &quit_, nullptr);
    sigaction(SIGTSTP, &stop_, nullptr);
  }
  WhileProgramRuns(const WhileProgramRuns&) = delete;
  WhileProgramRuns& operator=(const WhileProgramRuns&) = delete;

 private:
  struct sigaction interrupt_ = {};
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

// Waits for the program's end; an end request noted meanwhile ends the program first.
void WaitEndingOnRequest(pid_t child, SignalFlags& signals) {
  // A descriptor that turns readable when the program ends (the library's own wrapper is
  // not declared for C++ everywhere).
  const int ended = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
  if (ended < 0) return;  // no way to watch both: the caller waits for the program alone
  std::vector<pid_t> started;
  bool passed_on = false;
  for (;;) {
    pollfd watched[2] = {{ended, POLLIN, 0}, {signals.WakeFd(), POLLIN, 0}};
    if (poll(watched, 2, -1) < 0 && errno != EINTR) break;
    if (watched[0].revents != 0) break;
    if (!passed_on && signals.EndPending()) {
      passed_on = true;
      started = Descendants(child);
      kill(child, SIGTERM);
      for (const pid_t pid : started) kill(pid, SIGTERM);
    }
  }
  close(ended);
  // The viewer may outlive the interpreter by a moment while it gives the terminal back;
  // the game takes the terminal only after that, for a while at most.
  constexpr int kGraceSteps = 50;  // of 10 ms
  for (int step = 0; step < kGraceSteps && !started.empty(); ++step) {
    std::erase_if(started, [](pid_t pid) { return kill(pid, 0) != 0; });
    if (!started.empty()) poll(nullptr, 0, 10);
  }
}

}  // namespace

bool RunAndWait(const std::vector<std::string>& argv, SignalFlags* signals) {
  if (argv.empty() || argv[0].empty()) return false;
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

  WhileProgramRuns dispositions;
  pid_t child = 0;
  const int failed = posix_spawnp(&child, args[0], nullptr, &attributes, args.data(), environ);
  posix_spawnattr_destroy(&attributes);
  if (failed != 0) return false;

  if (signals != nullptr) WaitEndingOnRequest(child, *signals);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace console
