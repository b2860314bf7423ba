// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>

#include "console/time_source.h"

namespace console {

// Blinking cells show for one phase and hide for the next, about 1.9 times a second as on the
// PC; the host toggles them itself, so they blink on terminals that ignore the blink attribute
// too.
inline constexpr Nanos kBlinkPhase = std::chrono::milliseconds(267);

// Whether blinking cells show at this moment of the host's monotonic time.
inline bool BlinkOn(Nanos t) { return (t / kBlinkPhase) % 2 == 0; }

// The next moment after t at which the blinking cells toggle.
inline Nanos NextBlinkToggle(Nanos t) { return (t / kBlinkPhase + 1) * kBlinkPhase; }

// The PC's cursor blinks twice as fast as the cells (about 3.75 times a second): shown for
// half a phase, hidden for the next half, in step with the cells' toggles.
inline constexpr Nanos kCursorPhase = kBlinkPhase / 2;

// Whether a blinking cursor shows at this moment of the host's monotonic time.
inline bool CursorOn(Nanos t) { return (t / kCursorPhase) % 2 == 0; }

// The next moment after t at which the cursor toggles.
inline Nanos NextCursorToggle(Nanos t) { return (t / kCursorPhase + 1) * kCursorPhase; }

}  // namespace console
