// SPDX-License-Identifier: MIT
#include "hosts/audio/stderr_silencer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace hosts::audio {

// Swaps file descriptor 2 between /dev/null and a copy of the program's stderr, numbered 3 or
// higher, with a depth count for nested or overlapping Quiet scopes.
StderrSilencer::StderrSilencer() : program_stderr_(::fcntl(2, F_DUPFD_CLOEXEC, 3)) {}

StderrSilencer::~StderrSilencer() {
  LetGo();
  if (program_stderr_ >= 0) ::close(program_stderr_);
}

void StderrSilencer::Silence() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Counted before the other checks, so that each Restore finds its Silence; only the outermost
  // one switches.
  if (depth_++ > 0 || let_go_ || program_stderr_ < 0) return;
  // Text still buffered goes out to the old target before the switch.
  std::fflush(stderr);
  const int null_fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null_fd < 0) return;
  ::dup2(null_fd, 2);
  ::close(null_fd);
}

void StderrSilencer::Restore() {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (--depth_ > 0 || program_stderr_ < 0) return;
  std::fflush(stderr);
  ::dup2(program_stderr_, 2);
}

void StderrSilencer::LetGo() {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Stays set for good: later Silence calls only count.
  let_go_ = true;
  std::fflush(stderr);
  if (program_stderr_ >= 0) ::dup2(program_stderr_, 2);
}

}  // namespace hosts::audio
