// SPDX-License-Identifier: MIT
#include "hosts/terminal/terminal_writer.h"

#include <utility>

#include "hosts/posix/write_all.h"

namespace console {

// Gathers painted output in one buffer until Flush writes it to the descriptor.
TerminalWriter::TerminalWriter(int fd, ControlStrings strings)
    : fd_(fd), strings_(std::move(strings)) {}

void TerminalWriter::Show(const Picture& picture) { Paint(state_, picture, strings_, out_); }

bool TerminalWriter::Flush() {
  if (out_.empty()) return true;
  const bool ok = WriteAll(fd_, out_.data(), out_.size());
  // Emptied on failure too, so bytes that may have partly arrived are not sent twice.
  out_.clear();
  if (!ok) state_.Forget();  // part of it may have arrived
  return ok;
}

}  // namespace console
