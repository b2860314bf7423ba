// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/host.h"
#include "console/time_source.h"
#include "hosts/posix/end_latch.h"
#include "hosts/posix/posix_files.h"
#include "hosts/posix/program_runner.h"
#include "hosts/posix/signal_flags.h"

namespace console {

// The system half of a real host on a POSIX machine, written once for the terminal and the
// window: the steady clock and the local time of day, the environment, the screen file and
// the once-per-boot marker on disk, the game's signal handlers and the end request they make,
// the notes the player is told after the end, and running a program. A host built on it adds
// only its display and its input: Present, ConnectKeyboard, TakeInput, RunProgram and
// WaitUntil.
class PosixHost : public Host, public TimeSource {
 public:
  // Installs the game's signal handlers, before the host's terminal or window library starts
  // so that the library installs none of its own. Throws FatalError when it cannot.
  PosixHost();
  // Tells the notes not yet told (see TellNotes); a host has given its display back by then.
  ~PosixHost() override;
  PosixHost(const PosixHost&) = delete;
  PosixHost& operator=(const PosixHost&) = delete;

  TimeSource& Time() final { return *this; }
  FileStore& Files() final { return files_; }
  std::optional<std::string> Environment(const std::string& name) const final;
  Nanos Now() const final;  // the steady clock since the host started
  double HostTimeOfDay() const final;

 protected:
  // The notes noted and not yet told, one line each as TellNotes tells them.
  const std::vector<std::string>& NotesToTell() const { return notes_; }
  // Readable whenever a signal arrived that TakeSignals has not collected: a host's wait
  // watches it.
  int SignalWakeFd() const { return signals_.WakeFd(); }
  // Collects what the signal handlers noted: a request to end goes to EndRequests(); the rest
  // (suspend, resize, resume) is for the host to act on.
  SignalNotes TakeSignals();
  // Stops the process as Ctrl+Z does by default and returns once it is continued.
  void StopProcess() { signals_.StopProcess(); }
  // The end request, from a signal or the host's own input; TakeInput and WaitUntil throw it
  // (ThrowIfPending) once the host is between two of its steps.
  EndLatch& EndRequests() { return end_; }
  const EndLatch& EndRequests() const { return end_; }

  // Runs the program and waits for its end (see RunAndWait). `pass_end_on`: a request to
  // end that arrives meanwhile, or a hang-up of `terminal` (a descriptor, -1 for none), ends
  // the program; the request is kept for the game. Without it the signals wait for the host
  // to collect them. Touches nothing else of the host, so it may run on a thread of its own
  // without `pass_end_on`.
  ProgramEnd RunAndWaitFor(const std::vector<std::string>& argv, bool pass_end_on,
                           int terminal = -1);
  // Notes why the program could not do its work, if it could not (see ProgramTrouble), and
  // whether it started, as RunProgram answers.
  bool NoteHowItEnded(const std::vector<std::string>& argv, const ProgramEnd& end);

  // A problem the player should know of, told on stderr once the display is given back; the
  // same problem met again is told once.
  void Note(const std::string& text);
  // Tells the notes noted so far, one line each, and forgets them.
  void TellNotes();

 private:
  std::chrono::steady_clock::time_point start_;
  SignalFlags signals_;
  EndLatch end_;
  std::vector<std::string> notes_;
  PosixFiles files_;
};

}  // namespace console
