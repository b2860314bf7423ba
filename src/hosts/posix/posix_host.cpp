// SPDX-License-Identifier: MIT
#include "hosts/posix/posix_host.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "hosts/posix/local_time.h"
#include "hosts/posix/program_trouble.h"

namespace console {
namespace {

// Joins the clock, environment, signals, files and notes that a real host builds on. An end signal
// passes from `signals_` through TakeSignals into `end_`, where it waits to be thrown. Problems
// gather in `notes_` through Note and reach stderr through TellNotes, which the destructor calls
// as well.
std::optional<std::string> GetEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

}  // namespace

// The callback uses `notes_`, which is declared before `files_` and so is built before it and
// destroyed after it.
PosixHost::PosixHost()
    : start_(std::chrono::steady_clock::now()),
      files_(GetEnvironment("XDG_RUNTIME_DIR"), [this](const std::string& text) { Note(text); }) {}

PosixHost::~PosixHost() { TellNotes(); }

std::optional<std::string> PosixHost::Environment(const std::string& name) const {
  return GetEnvironment(name.c_str());
}

Nanos PosixHost::Now() const {
  return std::chrono::duration_cast<Nanos>(std::chrono::steady_clock::now() - start_);
}

double PosixHost::HostTimeOfDay() const { return LocalTimeOfDay(); }

SignalNotes PosixHost::TakeSignals() {
  const SignalNotes notes = signals_.Take();
  // Here 0 means that no end was asked for, though EndLatch itself takes 0 as a request that no
  // signal made.
  if (notes.end_signal != 0) end_.Request(notes.end_signal);
  return notes;
}

ProgramEnd PosixHost::RunAndWaitFor(const std::vector<std::string>& argv, bool pass_end_on,
                                    int terminal) {
  return RunAndWait(argv, pass_end_on ? &signals_ : nullptr, pass_end_on ? terminal : -1);
}

bool PosixHost::NoteHowItEnded(const std::vector<std::string>& argv, const ProgramEnd& end) {
  if (const auto trouble = ProgramTrouble(argv, end, GetEnvironment("PATH"))) Note(*trouble);
  return end.started;
}

void PosixHost::Note(const std::string& text) {
  if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

void PosixHost::TellNotes() {
  for (const auto& note : notes_) std::fprintf(stderr, "tarvo: %s\n", note.c_str());
  // Keeps the destructor from printing the same notes a second time.
  notes_.clear();
}

}  // namespace console
