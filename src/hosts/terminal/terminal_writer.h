// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

#include "hosts/terminal/cell_picture.h"
#include "hosts/terminal/control_strings.h"
#include "hosts/terminal/painter.h"

namespace hosts::terminal {

// The one owner of the terminal's output: every byte the game sends to the terminal goes
// through it, and it remembers what the terminal was last told (TerminalState), so that a
// picture goes out as only what changed. Bytes are collected and written at Flush, in one
// write(2) where the terminal takes them.
class TerminalWriter {
 public:
  // Writes to the descriptor `fd` with these strings; nothing is known of the terminal yet.
  TerminalWriter(int fd, ControlStrings strings);

  // Makes the terminal show the picture (see Paint).
  void Show(const CellPicture& picture);
  // Bytes of the host's own: modes, questions, pixels. They leave the state as it was
  // unless Forget() is called.
  void Send(std::string_view bytes) { out_ += bytes; }
  // The terminal's screen, pen and cursor are no longer known (pixels drawn over the cells, a
  // program ran, a suspension): the next picture clears the screen first.
  void Forget() { state_.Forget(); }
  // Where the cursor stands is no longer known (pixels were drawn at it).
  void LoseCursor() { state_.row = state_.col = -1; }
  // The cursor style is the terminal's own again.
  void ForgetStyle() { state_.style = -1; }

  // What is collected and not yet written.
  const std::string& Pending() const { return out_; }
  // Writes what is collected and starts anew. False when the terminal refused it; then
  // nothing is known of the terminal.
  bool Flush();

  const ControlStrings& Strings() const { return strings_; }
  const TerminalState& State() const { return state_; }

 private:
  int fd_;
  ControlStrings strings_;
  TerminalState state_;
  std::string out_;
};

}  // namespace hosts::terminal
