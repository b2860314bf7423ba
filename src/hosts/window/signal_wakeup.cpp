// SPDX-License-Identifier: MIT
#include "hosts/window/signal_wakeup.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "console/fatal_error.h"

namespace hosts::window {

// Turns readability of a signal descriptor into an SDL event through one thread blocked in poll.
// The stop pipe exists before the thread starts; the destructor writes to it, joins, and only then
// closes it. wake_fd is drained here but never closed.
SignalWakeup::SignalWakeup(int wake_fd, Uint32 event_type)
    : wake_fd_(wake_fd), event_type_(event_type) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw console::FatalError("the window cannot make its wake-up pipe");
  }
  stop_read_ = fds[0];
  stop_write_ = fds[1];
  thread_ = std::thread([this] { Watch(); });
}

SignalWakeup::~SignalWakeup() {
  const char byte = 1;
  [[maybe_unused]] const auto n = write(stop_write_, &byte, 1);
  thread_.join();
  close(stop_read_);
  close(stop_write_);
}

void SignalWakeup::Watch() {
  for (;;) {
    pollfd watched[2] = {{wake_fd_, POLLIN, 0}, {stop_read_, POLLIN, 0}};
    if (poll(watched, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;  // cannot wait: the host still sees the signals at its next step
    }
    if (watched[1].revents != 0) return;
    if (watched[0].revents == 0) continue;
    if ((watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return;
    char buffer[64];
    // Left full, the pipe would wake poll again at once; several waiting bytes become one event.
    while (read(wake_fd_, buffer, sizeof buffer) > 0) {
    }
    // Zeroed, so user.code is 0 and RunProgram does not mistake it for kProgramEnded (1).
    SDL_Event event{};
    event.type = event_type_;
    SDL_PushEvent(&event);
  }
}

}  // namespace hosts::window
