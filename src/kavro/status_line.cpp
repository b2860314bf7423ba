// SPDX-License-Identifier: MIT
#include "kavro/status_line.h"

#include <algorithm>
#include <cstddef>

namespace kavro {

std::string StatusText(const std::string& name, ViewPosition at, const ViewExtent& extent) {
  std::string where;
  if (extent.lines == 0) {
    where = "(empty)";
  } else {
    const int last = std::min(extent.lines, at.top + extent.rows);
    where = std::to_string(at.top + 1) + "-" + std::to_string(last) + " of " +
            std::to_string(extent.lines);
  }
  const std::string rest = "  " + where + "  q: quit";
  // Columns left for the name after the leading blank; at least one, for the mark.
  const std::size_t fixed = rest.size() + 1;
  const std::size_t room = fixed < kStatusWidth ? kStatusWidth - fixed : 1;
  std::string shown = name;
  if (shown.size() > room) {
    std::size_t cut = room - 1;  // a column for the mark
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
    shown = shown.substr(0, cut) + "~";
  }
  return " " + shown + rest;
}

}  // namespace kavro
