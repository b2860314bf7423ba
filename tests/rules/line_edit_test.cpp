// SPDX-License-Identifier: MIT
#include "rules/line_edit.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace rules {
namespace {

using console::FunctionKey;
using console::KeyText;
using console::ScanKey;
namespace scan = console::scan;

// One key on a line of `before` with the limit `max_length`: what it changes.
struct KeyCase {
  const char* name;
  KeyText key;
  // The line counts as full once its length reaches max_length: "1234" with limit 4 takes no
  // digit, left arrow or F1, while Esc and Backspace still act on it.
  std::string before;
  // Right arrow stops two short of this limit: with 4 it adds a blank to "1" but not to "12", and
  // with 20 it goes from 17 to 18 blanks and no further.
  float max_length;
  // Left arrow and Backspace both turn "12" into "1" and differ just in this value, so a check of
  // the text alone would not tell them apart.
  LineChange change;
  std::string after;
  // Enter and Esc set the limit to the length of what they leave in the text, so "  5 " gives 1
  // and Esc gives 1; F1 and F4 end the line too but leave the limit at 4.
  float max_length_after;
};

class EditLineKeys : public testing::TestWithParam<KeyCase> {};

// EditLine changes the text and the limit in place, and the parameter is const, so each case works
// on copies.
TEST_P(EditLineKeys, ChangeTextAndLimit) {
  const KeyCase& c = GetParam();
  std::string text = c.before;
  float max_length = c.max_length;
  EXPECT_EQ(EditLine(c.key, text, max_length), c.change);
  EXPECT_EQ(text, c.after);
  EXPECT_EQ(max_length, c.max_length_after);
}

using C = LineChange;
// These stand above kCases because namespace-scope objects in one file are initialised in order of
// definition, and the table copies them while it is built.
const KeyText kEsc = "\x1b", kEnter = "\r", kBackspace = "\b", kTab = "\t";
const KeyText kLeft = ScanKey(scan::kLeft), kRight = ScanKey(scan::kRight);

// The line editor's key table: each key on a line that is not full and on a full one.
const std::vector<KeyCase> kCases = {
    {"EscEndsWithTheEscAlone", kEsc, "12", 4, C::kEnded, "\x1b", 1},
    {"EscOnAFullLine", kEsc, "1234", 4, C::kEnded, "\x1b", 1},
    {"EnterTrimsBothEnds", kEnter, "  5 ", 4, C::kEnded, "5", 1},
    {"EnterKeepsAnInnerBlank", kEnter, "1 23", 4, C::kEnded, "1 23", 4},
    {"EnterOnAnEmptyLine", kEnter, "", 4, C::kEnded, "", 0},
    {"EnterOnlyBlanks", kEnter, "  ", 4, C::kEnded, "", 0},
    {"BackspaceTakesTheLast", kBackspace, "12", 4, C::kRubbedOut, "1", 4},
    {"BackspaceOnAFullLine", kBackspace, "1234", 4, C::kRubbedOut, "123", 4},
    {"BackspaceOnAnEmptyLine", kBackspace, "", 4, C::kNone, "", 4},
    {"CtrlHIsBackspace", "\x08", "7", 4, C::kRubbedOut, "", 4},
    {"TabDoesNothing", kTab, "1", 4, C::kNone, "1", 4},
    {"DigitIsTyped", "9", "12", 4, C::kTyped, "129", 4},
    {"DigitOnAFullLine", "9", "1234", 4, C::kNone, "1234", 4},
    {"ControlCodeIsTyped", "\x0C", "", 4, C::kTyped, "\x0C", 4},
    {"HighCodeIsTyped", "\xFE", "", 20, C::kTyped, "\xFE", 20},
    {"LeftArrowTakesTheLast", kLeft, "12", 4, C::kRubbedOutTwo, "1", 4},
    {"LeftArrowOnAnEmptyLine", kLeft, "", 4, C::kNone, "", 4},
    {"LeftArrowOnAFullLine", kLeft, "1234", 4, C::kNone, "1234", 4},
    {"RightArrowBelowTheLimitMinusTwo", kRight, "1", 4, C::kBlankAdded, "1 ", 4},
    {"RightArrowAtTheLimitMinusTwo", kRight, "12", 4, C::kNone, "12", 4},
    {"RightArrowWithLimitTwenty", kRight, std::string(17, ' '), 20, C::kBlankAdded,
     std::string(18, ' '), 20},
    {"RightArrowWithLimitTwentyAtEighteen", kRight, std::string(18, ' '), 20, C::kNone,
     std::string(18, ' '), 20},
    {"F1EndsWithItsKeyText", FunctionKey(1), "12", 4, C::kEnded, FunctionKey(1), 4},
    {"F4EndsWithItsKeyText", FunctionKey(4), "", 4, C::kEnded, FunctionKey(4), 4},
    {"F1OnAFullLine", FunctionKey(1), "1234", 4, C::kNone, "1234", 4},
    {"F5DoesNothing", FunctionKey(5), "1", 4, C::kNone, "1", 4},
    {"UpArrowDoesNothing", ScanKey(scan::kUp), "1", 4, C::kNone, "1", 4},
    {"DeleteDoesNothing", ScanKey(scan::kDelete), "", 4, C::kNone, "", 4},
};

// Each case prints as its name, which CTest then names it by.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// The empty prefix keeps the suite's name as plain EditLineKeys.
INSTANTIATE_TEST_SUITE_P(, EditLineKeys, testing::ValuesIn(kCases));

}  // namespace
}  // namespace rules
