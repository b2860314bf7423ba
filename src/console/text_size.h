// SPDX-License-Identifier: MIT
#pragma once

namespace console {

// The text screen's size in cells.
inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

}  // namespace console
