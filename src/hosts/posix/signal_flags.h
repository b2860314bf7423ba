// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <csignal>

#include "console/time_source.h"

namespace hosts::posix {

// What the signal handlers noted since the host last looked.
struct SignalNotes {
  int end_signal = 0;    // a signal whose default ends the process (SIGINT, SIGTERM, SIGHUP,
                         // SIGQUIT...): the player or the system wants the end
  bool resized = false;  // SIGWINCH
  bool suspend = false;  // SIGTSTP (Ctrl+Z): the host is to stop with the terminal restored
  bool resumed = false;  // SIGCONT: the terminal may have been changed meanwhile
};

// The game's handlers for the signals that end, suspend or resize it. They only note the
// signal and write a byte to a pipe, so a sleeping poll(2) wakes up; the host acts on the
// notes between two of its own steps. Installed before the terminal or window library starts,
// so that the library installs none of its own. One instance at a time (the handlers have no
// other way to reach it than a few lock-free atomics).
//
// Every signal whose default would end the process at once, with the terminal still taken, is
// a request to end (EndsByDefault), except SIGXFSZ that the process's own write caused: that
// write fails and is reported as a full disk is. Requests that arrive together, in any mix,
// are one request;
// only one that comes at least `second_request_after` after the first, when the first had
// time to work, takes the signal's default course: the player's way out of a game that no
// longer answers.
class SignalFlags {
 public:
  // The signal is one the handlers take as a request to end.
  static bool EndsByDefault(int signal_number);
  // After the end: the signals the game traditionally answers with its status (128 + the
  // number: SIGINT, SIGTERM, SIGHUP) return; any other ends the process by its own default,
  // a core left for SIGQUIT where the system keeps one. Returns for the first kind only.
  static void EndBy(int signal_number);

  static constexpr console::Nanos kSecondRequestAfter = std::chrono::seconds(2);

  // Throws FatalError when the pipe cannot be made.
  explicit SignalFlags(console::Nanos second_request_after = kSecondRequestAfter);
  ~SignalFlags();  // puts the previous handlers back
  SignalFlags(const SignalFlags&) = delete;
  SignalFlags& operator=(const SignalFlags&) = delete;

  // Readable whenever a signal arrived that Take() has not yet collected.
  int WakeFd() const { return read_fd_; }

  // Empties the pipe but keeps the notes for Take(): whether an end request is among them.
  bool EndPending();

  // Collects the notes and clears them.
  SignalNotes Take();

  // Stops the process as Ctrl+Z does by default and returns once it is continued; does not
  // stop at all when the process was continued already after the last Ctrl+Z (its shell
  // stopped and continued the rest of the job before the game stopped itself).
  void StopProcess();

 private:
  static constexpr int kCaught[] = {SIGINT,    SIGTERM,   SIGHUP,  SIGQUIT,  SIGUSR1, SIGUSR2,
                                    SIGALRM,   SIGVTALRM, SIGPROF, SIGXCPU,  SIGXFSZ, SIGPWR,
                                    SIGSTKFLT, SIGPIPE,   SIGIO,   SIGWINCH, SIGTSTP, SIGCONT};
  int read_fd_ = -1;
  int write_fd_ = -1;
  struct sigaction previous_[sizeof(kCaught) / sizeof(kCaught[0])] = {};
};

}  // namespace hosts::posix
