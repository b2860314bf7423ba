#include "hosts/common/signal_flags.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "console/fatal_error.h"

namespace console {
namespace {

// The only state a signal handler may touch: lock-free atomics. This is the one place the
// host keeps state outside an object, because a handler cannot be given one.
std::atomic<int> end_signal{0};
std::atomic<bool> resized{false};
std::atomic<bool> suspend{false};
std::atomic<bool> resumed{false};
std::atomic<int> wake_fd{-1};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

extern "C" void NoteSignal(int signal_number) {
  const int saved_errno = errno;
  switch (signal_number) {
    case SIGWINCH:
      resized.store(true);
      break;
    case SIGTSTP:
      suspend.store(true);
      break;
    case SIGCONT:
      resumed.store(true);
      break;
    default: {
      int none = 0;
      if (!end_signal.compare_exchange_strong(none, signal_number)) {
        // A second request to end before the game took the first: the game does not
        // answer, so the signal takes its default course.
        signal(signal_number, SIG_DFL);
        raise(signal_number);
      }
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

SignalFlags::SignalFlags() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw FatalError("the host cannot make its signal pipe");
  }
  read_fd_ = fds[0];
  write_fd_ = fds[1];
  end_signal.store(0);
  resized.store(false);
  suspend.store(false);
  resumed.store(false);
  wake_fd.store(write_fd_);

  struct sigaction action = {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < std::size(kCaught); ++i) {
    sigaction(kCaught[i], &action, &previous_[i]);
  }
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

}  // namespace console
