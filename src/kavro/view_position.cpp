// SPDX-License-Identifier: MIT
#include "kavro/view_position.h"

#include <algorithm>

namespace kavro {

// Turns moves into window positions inside the text: Scroll changes the position unchecked and
// leaves the limits to Clamp.
ViewPosition Clamp(ViewPosition at, const ViewExtent& extent) {
  // 125 lines in 24 rows give 101; 10 lines give -14, raised to 0 because std::clamp needs an
  // upper bound not below the lower.
  const int last_top = std::max(0, extent.lines - extent.rows);
  const int last_left = std::max(0, extent.widest - extent.cols);
  return {std::clamp(at.top, 0, last_top), std::clamp(at.left, 0, last_left)};
}

ViewPosition Scroll(ViewPosition at, ViewMove move, const ViewExtent& extent) {
  switch (move) {
    case ViewMove::kLineUp:
      --at.top;
      break;
    case ViewMove::kLineDown:
      ++at.top;
      break;
    case ViewMove::kLeft:
      at.left -= kSideStep;
      break;
    case ViewMove::kRight:
      at.left += kSideStep;
      break;
    case ViewMove::kPageUp:
      at.top -= extent.rows;
      break;
    case ViewMove::kPageDown:
      at.top += extent.rows;
      break;
    case ViewMove::kHome:
      at.top = 0;
      break;
    case ViewMove::kEnd:
      // Past the last line; Clamp brings it back to the last page's top.
      at.top = extent.lines;
      break;
  }
  return Clamp(at, extent);
}

}  // namespace kavro
