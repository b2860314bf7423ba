// SPDX-License-Identifier: MIT
#pragma once

#include <mutex>

namespace hosts::audio {

// Points file descriptor 2 at /dev/null while a sound library is at work (client libraries
// print there, which would land on the game's screen), and back at the program's own
// stderr afterwards. Once let go it silences nothing more and gives the program its stderr
// back at once, even while a library call that began silenced is still running on another
// thread: what the program says at its end is always read.
class StderrSilencer {
 public:
  StderrSilencer();   // keeps a copy of the program's stderr
  ~StderrSilencer();  // gives it back
  StderrSilencer(const StderrSilencer&) = delete;
  StderrSilencer& operator=(const StderrSilencer&) = delete;

  // Silent for as long as it lives (and nothing else keeps it silent).
  class Quiet {
   public:
    explicit Quiet(StderrSilencer& silencer) : silencer_(silencer) { silencer_.Silence(); }
    ~Quiet() { silencer_.Restore(); }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

   private:
    StderrSilencer& silencer_;
  };

  // Any thread.
  void LetGo();

 private:
  void Silence();
  void Restore();

  std::mutex mutex_;  // guards everything below and file descriptor 2
  int program_stderr_ = -1;
  int depth_ = 0;  // Quiet scopes alive
  bool let_go_ = false;
};

}  // namespace hosts::audio
