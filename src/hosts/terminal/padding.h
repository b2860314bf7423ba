// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace hosts::terminal {

// What a terminal description says about the delays its strings ask for ($<5>, $<2*>, $<20/>):
// they are kept only where the terminal needs padding (no XON/XOFF flow control and a line
// at least as fast as the description's padding speed) or where the delay is mandatory (/),
// and then as pad characters for the line's speed. Never written as text.
struct PaddingRule {
  bool needed = false;       // padding applies to every delay, not only mandatory ones
  int baud = 38400;          // the line's speed in bits a second
  char pad = '\0';           // the pad character (the description's pad, or NUL)
  bool pad_missing = false;  // the terminal has no pad character: delays are left out
};

// `filled`, a control string with its parameters filled in, with every delay marker replaced
// by the pad characters the rule asks for (none, mostly). Proportional delays (*) count once.
std::string ApplyPadding(std::string_view filled, const PaddingRule& rule);

}  // namespace hosts::terminal
