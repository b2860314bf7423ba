// SPDX-License-Identifier: MIT
#pragma once

namespace flow {

// The named steps of the game's main sequence that others go to.
enum class Step { kNewGame, kInputLoop, kEnd };

}  // namespace flow
