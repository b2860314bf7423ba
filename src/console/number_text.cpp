// SPDX-License-Identifier: MIT
#include "console/number_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

namespace console {

namespace {

// The number form with at most `digits` significant digits. The value is rounded to those
// digits first; it is written plainly when that plain form needs no more digits than that
// (leading zeros after the point of a fraction count), else as mantissa and exponent.
std::string Format(double x, int digits, char exponent_letter) {
  std::string out(1, x < 0 ? '-' : ' ');  // -0 is not below 0: it gets the blank
  if (std::isnan(x)) return out + "NAN";
  if (std::isinf(x)) return out + "INF";
  const double magnitude = std::fabs(x);
  if (magnitude == 0) return out + "0";

  // "d.ddde+xx": the rounded significant digits and the power of ten of the first one.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::scientific, digits - 1);
  const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = text.find('e');
  std::string mantissa(1, text[0]);
  if (e > 2) mantissa += text.substr(2, e - 2);
  // The exponent after the 'e': a sign, then its digits.
  const std::string_view exponent_text = text.substr(e + 2);
  int power = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), power);
  const int exponent = text[e + 1] == '-' ? -power : power;
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int count = static_cast<int>(mantissa.size());

  const int plain_digits = exponent >= 0 ? std::max(count, exponent + 1) : count - exponent - 1;
  if (plain_digits <= digits) {
    if (exponent < 0)
      return out + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + mantissa;
    const auto whole = static_cast<std::size_t>(exponent + 1);
    if (mantissa.size() <= whole) return out + mantissa + std::string(whole - mantissa.size(), '0');
    return out + mantissa.substr(0, whole) + "." + mantissa.substr(whole);
  }

  out += mantissa.substr(0, 1);
  if (count > 1) out += "." + mantissa.substr(1);
  out += exponent_letter;
  out += exponent < 0 ? '-' : '+';
  if (power < 10) out += '0';
  return out + std::to_string(power);
}

}  // namespace

std::string NumberText(float x) { return Format(static_cast<double>(x), 7, 'E'); }

std::string NumberText(double x) { return Format(x, 16, 'D'); }

}  // namespace console
