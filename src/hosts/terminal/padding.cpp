// SPDX-License-Identifier: MIT
#include "hosts/terminal/padding.h"

namespace hosts::terminal {

std::string ApplyPadding(std::string_view filled, const PaddingRule& rule) {
  std::string out;
  out.reserve(filled.size());
  std::size_t i = 0;
  while (i < filled.size()) {
    if (filled[i] != '$' || i + 1 >= filled.size() || filled[i + 1] != '<') {
      out += filled[i++];
      continue;
    }
    // $< digits [. digit] [*] [/] >, in any order of the marks after the number.
    std::size_t j = i + 2;
    long tenths = 0;
    bool digits = false;
    while (j < filled.size() && filled[j] >= '0' && filled[j] <= '9') {
      tenths = tenths * 10 + (filled[j++] - '0');
      digits = true;
    }
    tenths *= 10;
    if (j < filled.size() && filled[j] == '.') {
      ++j;
      if (j < filled.size() && filled[j] >= '0' && filled[j] <= '9') tenths += filled[j++] - '0';
      while (j < filled.size() && filled[j] >= '0' && filled[j] <= '9') ++j;
    }
    bool mandatory = false;
    while (j < filled.size() && (filled[j] == '*' || filled[j] == '/')) {
      mandatory = mandatory || filled[j] == '/';
      ++j;
    }
    if (!digits || j >= filled.size() || filled[j] != '>') {  // not a delay: plain text
      out += filled[i++];
      continue;
    }
    if ((rule.needed || mandatory) && !rule.pad_missing) {
      // Characters of ten bits each at the line's speed for that many milliseconds.
      const long count = tenths * (rule.baud / 10) / 10000;
      out.append(static_cast<std::size_t>(count), rule.pad);
    }
    i = j + 1;
  }
  return out;
}

}  // namespace hosts::terminal
