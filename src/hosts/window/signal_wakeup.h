// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <thread>

namespace hosts::window {

// Wakes the window's event wait when a signal arrives. SDL cannot wait on the signal flags'
// pipe itself, so a small thread does: it empties the pipe and pushes an event of
// `event_type`, which ends SDL_WaitEventTimeout; the host then reads the signal flags.
class SignalWakeup {
 public:
  // `wake_fd`: readable (non-blocking) whenever a signal arrived. Throws FatalError when the
  // thread's own stop pipe cannot be made.
  SignalWakeup(int wake_fd, Uint32 event_type);
  ~SignalWakeup();  // stops the thread and waits for it
  SignalWakeup(const SignalWakeup&) = delete;
  SignalWakeup& operator=(const SignalWakeup&) = delete;

 private:
  void Watch();  // the thread

  int wake_fd_;
  Uint32 event_type_;
  int stop_read_ = -1;
  int stop_write_ = -1;
  std::thread thread_;
};

}  // namespace hosts::window
