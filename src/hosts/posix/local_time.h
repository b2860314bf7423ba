// SPDX-License-Identifier: MIT
#pragma once

namespace console {

// The machine's time of day in seconds since local midnight, with fractions: what a real
// host gives as its HostTimeOfDay.
double LocalTimeOfDay();

}  // namespace console
