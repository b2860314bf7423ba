// SPDX-License-Identifier: MIT
#include "kavro/input_wait.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <cerrno>

namespace kavro {

InputState WaitForInput(int fd, const sigset_t& mask) {
  for (;;) {
    pollfd watched{fd, POLLIN, 0};
    const int n = ppoll(&watched, 1, nullptr, &mask);
    if (n < 0 && errno == EINTR) return InputState::kInterrupted;
    if (n < 0) return InputState::kGone;
    if (n == 0) continue;
    // Readable with nothing to read is the end of the input (a hang-up reads as one too).
    int waiting = 0;
    if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting > 0) return InputState::kReady;
    return InputState::kGone;
  }
}

}  // namespace kavro
