// SPDX-License-Identifier: MIT
#include "console/number_text.h"

#include <gtest/gtest.h>

#include <limits>

namespace console {
namespace {

struct SingleCase {
  float x;
  const char* text;
};

TEST(NumberText, SingleTable) {
  const SingleCase cases[] = {
      {0.0f, " 0"},
      {-0.0f, " 0"},  // 0 or more gets the blank
      {3.0f, " 3"},
      {-2.0f, "-2"},
      {10.0f, " 10"},
      {0.5f, " .5"},
      {-0.25f, "-.25"},
      {0.1f, " .1"},  // rounded to 7 digits, not the float's long tail
      {1.5f, " 1.5"},
      {123.456f, " 123.456"},
      {3.14159265f, " 3.141593"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {10000000.0f, " 1E+07"},  // 8 digits do not fit
      {12345678.0f, " 1.234568E+07"},
      {-1e20f, "-1E+20"},
      {1e-7f, " .0000001"},  // 7 digits after the point still fit
      {1.5e-7f, " 1.5E-07"},
      {1e-8f, " 1E-08"},
      {-3.25e-20f, "-3.25E-20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.x), c.text) << "x = " << c.x;
  }
}

struct DoubleCase {
  double x;
  const char* text;
};

TEST(NumberText, DoubleTable) {
  const DoubleCase cases[] = {
      {0.0, " 0"},
      {1e12, " 1000000000000"},  // the secret's scaled value 0.5 x 200 x 10^10
      {123456789012.3456, " 123456789012.3456"},
      {2.55e12, " 2550000000000"},
      {1234567890123456.0, " 1234567890123456"},
      {1e16, " 1D+16"},
      {12345678901234567.0, " 1.234567890123457D+16"},
      {1.0 / 3.0, " .3333333333333333"},
      {-2.5, "-2.5"},
      {0.1, " .1"},
      {1e-300, " 1D-300"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberText(c.x), c.text) << "x = " << c.x;
  }
}

TEST(NumberText, SecretRecipeValue) {
  // r1 0.5 and a tick byte of 200: single-precision product, then the power of ten in double.
  const float r1 = 0.5f;
  const double x = static_cast<double>(r1 * 200.0f) * 1e10;
  EXPECT_EQ(NumberText(x), " 1000000000000");
}

TEST(NumberText, NotANumber) {
  EXPECT_EQ(NumberText(std::numeric_limits<float>::quiet_NaN()), " NAN");
  EXPECT_EQ(NumberText(-std::numeric_limits<double>::infinity()), "-INF");
}

}  // namespace
}  // namespace console
