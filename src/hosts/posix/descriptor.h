// SPDX-License-Identifier: MIT
#pragma once

#include <unistd.h>

namespace console {

// An open file descriptor that this object alone owns and closes when it goes; -1 owns
// nothing.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() { Close(); }
  int get() const { return fd_; }
  // Closes it now; it owns nothing after.
  void Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

}  // namespace console
