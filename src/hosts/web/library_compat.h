// SPDX-License-Identifier: MIT
#pragma once

// What the C++20 library of the web build's toolchain (emscripten 3.1.6, libc++ 13) lacks
// and the game uses, supplied so that the game compiles there unchanged. Included before
// every file of the web build.
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_bit_cast)
namespace std {
// As C++20's: the object representation of `from` read as a `To`.
template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
}  // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
// C++17's floating-point to_chars with a format and a precision, which libc++ has only
// from version 14 on: the same characters as printf's in the C locale, as C++ defines it.
inline to_chars_result to_chars(char* first, char* last, double value, chars_format format,
                                int precision) {
  const char* conversion = format == chars_format::scientific ? "%.*e"
                           : format == chars_format::fixed    ? "%.*f"
                           : format == chars_format::hex      ? "%.*a"
                                                              : "%.*g";
  char buffer[512];
  const int length = snprintf(buffer, sizeof buffer, conversion, precision, value);
  if (length < 0 || length >= static_cast<int>(sizeof buffer) || length > last - first) {
    return {last, errc::value_too_large};
  }
  memcpy(first, buffer, static_cast<size_t>(length));
  return {first + length, errc{}};
}
}  // namespace std
#endif
