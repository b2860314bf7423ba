// SPDX-License-Identifier: MIT
#include "hosts/posix/end_latch.h"

#include "console/fatal_error.h"

namespace console {

// Moves one request from waiting to thrown; both members change before the throw, since nothing
// after it would run.
void EndLatch::Request(int signal_number) {
  if (!pending_ && !thrown_) pending_ = signal_number;
}

void EndLatch::ThrowIfPending() {
  if (!pending_) return;
  const int signal_number = *pending_;
  pending_.reset();
  thrown_ = true;
  throw EndRequest(signal_number);
}

}  // namespace console
