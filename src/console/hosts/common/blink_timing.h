#pragma once

#include <chrono>

#include "console/time_source.h"

namespace console {

// Blinking cells show for one phase and hide for the next; the host toggles them itself, so
// they blink on terminals that ignore the blink attribute too.
inline constexpr Nanos kBlinkPhase = std::chrono::milliseconds(267);

// Whether blinking cells show at this moment of the host's monotonic time.
inline bool BlinkOn(Nanos t) { return (t / kBlinkPhase) % 2 == 0; }

// The next moment after t at which the blinking cells toggle.
inline Nanos NextBlinkToggle(Nanos t) { return (t / kBlinkPhase + 1) * kBlinkPhase; }

}  // namespace console
