/*
 * Runs another program in the foreground and waits for it to end. RunAndWait prepares the
 * arguments and spawn attributes, then keeps a WhileProgramRuns alive across both spawn and wait,
 * so the game's previous signal dispositions come back on every return after that.
 */
#include "console/hosts/common/program_runner.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>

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
    // In force before the spawn, so Ctrl+C typed while the program starts cannot end the game.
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

}  // namespace

bool RunAndWait(const std::vector<std::string>& argv) {
  if (argv.empty() || argv[0].empty()) return false;
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  // Ignored signals stay ignored across exec, so without this set the program would inherit the
  // game's ignored SIGINT and SIGQUIT.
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

  int status = 0;
  // A handled signal can interrupt the wait, which then resumes. The exit status is not passed on:
  // a program that started and failed still yields true.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

}  // namespace console
