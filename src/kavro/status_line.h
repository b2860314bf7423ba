// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

#include "kavro/view_position.h"

namespace kavro {

// The widest the status row's text gets, so that it shows whole on a terminal 40 columns
// wide.
inline constexpr std::size_t kStatusWidth = 40;

// The status row: the file's name, the lines in view and the key that leaves, as in
// " readme.hlp  25-48 of 125  q: quit", or "(empty)" for a text without lines. A name too
// long for kStatusWidth is cut at its end and marked with "~" (the name's bytes counted as
// columns, a cut never splitting a UTF-8 character); only texts of ten million lines and
// more make it wider.
std::string StatusText(const std::string& name, ViewPosition at, const ViewExtent& extent);

}  // namespace kavro
