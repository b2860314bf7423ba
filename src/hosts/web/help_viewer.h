// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_text.h"
#include "console/text_screen.h"
#include "kavro/view_position.h"

namespace hosts::web {

// A help text as lines of the PC character set: a line ends with LF or CR LF, UTF-8
// characters become their PC codes (console::UnicodeToCp437), a tab moves to the next
// multiple of 8 columns, and other control characters, characters the PC lacks and bytes that
// are no UTF-8 show as '?'. A last line without a line end is kept.
std::vector<std::string> HelpLines(std::string_view bytes);

// The file the help viewer is to show when a program is run through the command
// interpreter (its argv: interpreter, "-c" or "/C", the command) and the command is the
// viewer's, "kavro FILE"; none for any other program, which the page cannot start.
std::optional<std::string> ViewerFileOf(const std::vector<std::string>& argv);

// The help viewer of the page, the in-page counterpart of the terminal's kavro: the text on
// rows 1 to 24 of a text screen, grey on black, and a status row 25 in black on grey with
// the file's name, the lines shown and the keys. The arrows, Page Up, Page Down, Home and
// End move as kavro moves (kavro::Scroll); q, Q or Esc leave.
class HelpViewer {
 public:
  static constexpr int kTextRows = console::kRows - 1;

  HelpViewer(std::string name, std::vector<std::string> lines);

  // Acts on a key; false when it leaves the viewer. Keys that mean nothing here are ignored.
  bool Press(const console::KeyText& key);

  // What the viewer shows now, cursor hidden.
  console::TextScreen Screen() const;

  kavro::ViewPosition Position() const { return at_; }

 private:
  kavro::ViewExtent Extent() const;

  std::string name_;
  std::vector<std::string> lines_;
  int widest_ = 0;
  kavro::ViewPosition at_{};
};

}  // namespace hosts::web
