// SPDX-License-Identifier: MIT
#include "hosts/posix/signal_flags.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <iterator>

#include "console/fatal_error.h"

namespace hosts::posix {
namespace {

// The only state a signal handler may touch: lock-free atomics. This is the one place the
// host keeps state outside an object, because a handler cannot be given one.
std::atomic<int> end_signal{0};
std::atomic<bool> resized{false};
std::atomic<bool> suspend{false};
std::atomic<bool> resumed{false};
std::atomic<int> wake_fd{-1};
// When the first request to end came (the monotonic clock's nanoseconds, 0: none yet), and
// how long after it a further request is a second one.
std::atomic<long long> first_end_at{0};
std::atomic<long long> second_request_after{0};
// The order in which Ctrl+Z and the shell's continue arrived: each takes the next number.
std::atomic<unsigned> signals_counted{0};
std::atomic<unsigned> stop_requested_as{0};
std::atomic<unsigned> continued_as{0};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free &&
              std::atomic<long long>::is_always_lock_free &&
              std::atomic<unsigned>::is_always_lock_free);

// clock_gettime may be called in a signal handler.
long long MonotonicNanos() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::max(1LL, static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec);
}

extern "C" void NoteSignal(int signal_number, siginfo_t* info, void* /*context*/) {
  const int saved_errno = errno;
  // A write past the largest file size the system allows raises SIGXFSZ in the writer
  // itself: that write fails, which the game reports; it is no request to end.
  if (signal_number == SIGXFSZ && info != nullptr && info->si_code <= 0 &&
      info->si_pid == getpid()) {
    return;
  }
  switch (signal_number) {
    case SIGWINCH:
      resized.store(true);
      break;
    case SIGTSTP:
      suspend.store(true);
      stop_requested_as.store(signals_counted.fetch_add(1) + 1);
      break;
    case SIGCONT:
      resumed.store(true);
      continued_as.store(signals_counted.fetch_add(1) + 1);
      break;
    default: {
      const long long now = MonotonicNanos();
      long long first = 0;
      if (first_end_at.compare_exchange_strong(first, now)) {
        end_signal.store(signal_number);
      } else if (now - first >= second_request_after.load()) {
        // Asked again after the first request had time to work: the game does not answer,
        // so the signal takes its default course.
        signal(signal_number, SIG_DFL);
        raise(signal_number);
      }
      // Otherwise it came together with the first (TERM and HUP from a closing terminal,
      // Ctrl+C and a kill): the same request.
      break;
    }
  }
  const int fd = wake_fd.load();
  if (fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const auto n = write(fd, &byte, 1);  // a full pipe already wakes
  }
  errno = saved_errno;
}

}  // namespace

SignalFlags::SignalFlags(console::Nanos second_request_after_at_least) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw console::FatalError("the host cannot make its signal pipe");
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  end_signal.store(0);
  resized.store(false);
  suspend.store(false);
  resumed.store(false);
  first_end_at.store(0);
  second_request_after.store(second_request_after_at_least.count());
  signals_counted.store(0);
  stop_requested_as.store(0);
  continued_as.store(0);
  wake_fd.store(write_fd_);

  // One handler at a time: requests that arrive together are noted in the order the system
  // delivers them, none inside another's note.
  struct sigaction action = {};
  action.sa_sigaction = NoteSignal;
  sigemptyset(&action.sa_mask);
  for (const int caught : kCaught) sigaddset(&action.sa_mask, caught);
  action.sa_flags = SA_RESTART | SA_SIGINFO;
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    sigaction(kCaught[i], &action, &previous_[i]);
  }
}

bool SignalFlags::EndsByDefault(int signal_number) {
  return signal_number != SIGWINCH && signal_number != SIGTSTP && signal_number != SIGCONT &&
         std::find(std::begin(kCaught), std::end(kCaught), signal_number) != std::end(kCaught);
}

void SignalFlags::EndBy(int signal_number) {
  if (signal_number == SIGINT || signal_number == SIGTERM || signal_number == SIGHUP) return;
  if (!EndsByDefault(signal_number)) return;
  std::signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
}

SignalFlags::~SignalFlags() {
  for (std::size_t i = 0; i < std::size(kCaught); ++i)
    sigaction(kCaught[i], &previous_[i], nullptr);
  wake_fd.store(-1);
  close(read_fd_);
  close(write_fd_);
}

bool SignalFlags::EndPending() {
  char buffer[64];
  while (read(read_fd_, buffer, sizeof buffer) > 0) {
  }
  return end_signal.load() != 0;
}

SignalNotes SignalFlags::Take() {
  char buffer[64];
  while (read(read_fd_, buffer, sizeof buffer) > 0) {
  }
  SignalNotes notes;
  notes.end_signal = end_signal.exchange(0);
  notes.resized = resized.exchange(false);
  notes.suspend = suspend.exchange(false);
  notes.resumed = resumed.exchange(false);
  return notes;
}

void SignalFlags::StopProcess() {
  // A continue that came after the last Ctrl+Z ended the suspension before the game got
  // round to stopping (its shell stopped the rest of the job at once and was told to go on):
  // stopping now would leave the game stopped with nobody to continue it.
  if (continued_as.load() > stop_requested_as.load()) return;
  struct sigaction standard = {};
  standard.sa_handler = SIG_DFL;
  sigemptyset(&standard.sa_mask);
  struct sigaction ours = {};
  sigaction(SIGTSTP, &standard, &ours);
  sigset_t only_stop;
  sigemptyset(&only_stop);
  sigaddset(&only_stop, SIGTSTP);
  sigprocmask(SIG_UNBLOCK, &only_stop, nullptr);
  raise(SIGTSTP);  // returns when the shell continues the game
  sigaction(SIGTSTP, &ours, nullptr);
}

}  // namespace hosts::posix
