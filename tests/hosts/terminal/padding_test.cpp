// SPDX-License-Identifier: MIT
#include "hosts/terminal/padding.h"

#include <gtest/gtest.h>

#include "hosts/terminal/terminal_strings.h"

namespace hosts::terminal {
namespace {

TEST(Padding, DelaysAreNeverText) {
  const PaddingRule none;  // a terminal with flow control: no padding needed
  EXPECT_EQ(ApplyPadding("\x1b[H\x1b[J$<50>", none), "\x1b[H\x1b[J");
  EXPECT_EQ(ApplyPadding("\x1b[m\x0f$<2>", none), "\x1b[m\x0f");
  EXPECT_EQ(ApplyPadding("$<5*>a$<1.5/>b", PaddingRule{false, 9600, '\0', true}), "ab");
  // Not delays: left as they are.
  EXPECT_EQ(ApplyPadding("$5 $<x> $<>", none), "$5 $<x> $<>");
}

TEST(Padding, PaddingWhereNeededIsPadCharactersForTheLinesSpeed) {
  // 9600 bits a second are 960 characters: 5 ms is 4.8 of them, 4 whole.
  const PaddingRule slow{true, 9600, '\0', false};
  EXPECT_EQ(ApplyPadding("a$<5>b", slow), std::string("a") + std::string(4, '\0') + "b");
  // A mandatory delay pads even with flow control; with the terminal's own pad character.
  const PaddingRule flow{false, 9600, '*', false};
  EXPECT_EQ(ApplyPadding("a$<10/>", flow), "a*********");
}

// The descriptions of the VT100 and VT102 ask for delays in nearly every string; none of them
// reaches the terminal as text.
TEST(Padding, TheVt100sStringsCarryNoDelayMarks) {
  for (const char* type : {"vt100", "vt102"}) {
    const auto strings = test_support::StringsOf(type, ColorDepth::kNone);
    ASSERT_TRUE(strings) << type;
    for (const std::string* s : {&strings->clear, &strings->plain, &strings->bold,
                                 &strings->reverse, &strings->keypad_on}) {
      EXPECT_EQ(s->find("$<"), std::string::npos) << type << ": " << *s;
    }
    EXPECT_EQ(strings->Move(3, 4), "\x1b[4;5H") << type;
  }
}

}  // namespace
}  // namespace hosts::terminal
