// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace console {

// The number-to-text form of a single-precision value: a sign place (blank for 0 or more,
// minus below 0), then the value rounded to 7 significant digits without trailing zeros, in
// plain notation when that needs at most 7 digits: whole numbers without a point (" 3",
// " 1234567"), fractions without a leading 0 (" .5", "-.25", " .0000001"), the zeros after
// the point of a small fraction counting as digits. Any other number is written as mantissa,
// "E", sign and an exponent of at least two digits (" 1E+07", " 1.234568E+07", " 1.5E-07").
// No trailing blank. A value that is not a number gives " NAN", an infinite one " INF" or
// "-INF" (the game makes neither).
std::string NumberText(float x);

// The same for a double-precision value: 16 significant digits, exponent letter "D"
// (" 1000000000000", " 123456789012.3456", " 1D+16").
std::string NumberText(double x);

}  // namespace console
