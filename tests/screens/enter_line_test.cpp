// SPDX-License-Identifier: MIT
#include "screens/enter_line.h"

#include <gtest/gtest.h>

#include "hosts/headless/headless_session.h"

namespace screens {
namespace {

using console::FunctionKey;
using console::KeyText;
using console::ScanKey;
namespace scan = console::scan;

const KeyText kLeft = ScanKey(scan::kLeft);
const KeyText kRight = ScanKey(scan::kRight);
const KeyText kBackspace = "\b";
const KeyText kEnter = "\r";
const KeyText kEsc = "\x1b";

// One EnterLine call at a field, fed the keys; the screen stays for the checks.
struct Entry {
  // A value no case expects: Enter on an empty field must give "", so the test fails if EnterLine
  // leaves the old text in place.
  std::string text = "unset";
  // EnterLine takes these by reference and changes them, so after the call they hold where the
  // entry ended and the new limit.
  float row = 0, column = 0, max_length = 0;
};

// With keep set, the caller receives the session and must delete it; with null it is deleted here.
// The session's function refers to the local entry, so EnterLine has to be finished before this
// returns, and the check of Ended covers that.
Entry RunEntry(const std::vector<KeyText>& keys, float max_length, float row = 5, float column = 16,
               console::HeadlessSession** keep = nullptr) {
  Entry entry;
  entry.row = row;
  entry.column = column;
  entry.max_length = max_length;
  auto* s = new console::HeadlessSession([&entry](console::Console& con) {
    con.SetScrollRows(1, 25);
    EnterLine(con, entry.text, entry.row, entry.column, entry.max_length);
  });
  // The keys are all queued before the session runs, so a list must finish with a key that ends
  // the entry, or the session stops waiting for more.
  for (const KeyText& key : keys) s->Press(key);
  s->RunUntilWaiting();
  EXPECT_TRUE(s->Ended());
  s->RethrowError();
  if (keep) {
    *keep = s;
  } else {
    delete s;
  }
  return entry;
}

struct EntryCase {
  const char* name;
  std::vector<KeyText> keys;
  float max_length;
  std::string text;        // what EnterLine returns
  // After Enter this is the length of the trimmed text, after Esc 1, and after a function key the
  // limit as it was passed in.
  float max_length_after;  // maxLength on return
  // As many cells are compared as this text has, so trailing blanks count: "1234 " also proves
  // that the fifth digit was not echoed.
  std::string screen;      // row 5 from column 16 afterwards
};

class EnterLineKeys : public testing::TestWithParam<EntryCase> {};

TEST_P(EnterLineKeys, ResultAndScreen) {
  const EntryCase& c = GetParam();
  console::HeadlessSession* s = nullptr;
  const Entry entry = RunEntry(c.keys, c.max_length, 5, 16, &s);
  std::unique_ptr<console::HeadlessSession> owner(s);
  EXPECT_EQ(entry.text, c.text);
  EXPECT_EQ(entry.max_length, c.max_length_after);
  EXPECT_EQ(s->Text(5, 16, static_cast<int>(c.screen.size())), c.screen);
}

// The returned text and the screen can differ. Two right arrows, 5 and 6 show "  56" but return
// "56" with limit 2, since trimming does not touch the screen. F1 is ignored with four digits and
// ends the entry after one Backspace, when the line has three.
const std::vector<EntryCase> kCases = {
    {"FifthDigitNeitherEchoedNorKept", {"1", "2", "3", "4", "5", kEnter}, 4, "1234", 4, "1234 "},
    {"EnterOnEmptyField", {kEnter}, 4, "", 0, "    "},
    {"FullFieldIgnoresF1", {"1", "2", "3", "4", FunctionKey(1), kEnter}, 4, "1234", 4, "1234"},
    {"F1AfterOneBackspace",
     {"1", "2", "3", "4", kBackspace, FunctionKey(1)},
     4,
     FunctionKey(1),
     4,
     "123 "},
    {"FullFieldIgnoresLeftArrow", {"1", "2", "3", "4", kLeft, kEnter}, 4, "1234", 4, "1234"},
    {"BackspaceErasesWhenFull", {"1", "2", "3", "4", kBackspace, kEnter}, 4, "123", 3, "123 "},
    {"RightArrowsThenDigitsAreTrimmed", {kRight, kRight, "5", "6", kEnter}, 4, "56", 2, "  56"},
    {"RightArrowNeedsLengthBelowMaxMinusTwo", {"1", "2", kRight, "3", kEnter}, 4, "123", 3, "123"},
    {"InnerBlankStays", {"1", kRight, "2", "3", kEnter}, 4, "1 23", 4, "1 23"},
    {"EscDropsTextButLeavesItShown", {"1", "2", kEsc}, 4, "\x1b", 1, "12"},
    {"F3KeepsMaxLength", {"1", "2", FunctionKey(3)}, 4, FunctionKey(3), 4, "12"},
    {"BackspaceOnEmptyDoesNothing", {kBackspace, "7", kEnter}, 4, "7", 1, "7"},
    {"LeftArrowErasesTwoCells", {"1", "2", kLeft, kEnter}, 4, "1", 1, "1  "},
    {"OtherKeysDoNothing",
     {ScanKey(scan::kUp), FunctionKey(5), ScanKey(scan::kDelete), "\t", "8", kEnter},
     4,
     "8",
     1,
     "8"},
    {"CtrlACountsLikeALetter",
     {"\x01", "2", "3", "4", "5", kEnter},
     4,
     "\x01"
     "234",
     4,
     "\x01"
     "234"},
    {"CtrlHIsBackspace", {"1", "2", "\x08", kEnter}, 4, "1", 1, "1 "},
};

// Each case prints as its name, which CTest then names it by.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(, EnterLineKeys, testing::ValuesIn(kCases));

TEST(EnterLine, RightArrowAddsBlanksWhileShorterThanEighteenWithLimitTwenty) {
  // More arrows than can act: the first 18 each add a blank, the other 7 do nothing. The x is then
  // the 19th character, which puts the column at 16 + 19 = 35.
  std::vector<KeyText> keys(25, kRight);
  keys.push_back("x");
  keys.push_back(kEnter);
  const Entry entry = RunEntry(keys, 20, 3, 16);
  EXPECT_EQ(entry.text, "x");  // 18 blanks then x, trimmed
  EXPECT_EQ(entry.column, 16 + 19);
}

TEST(EnterLine, EchoMovesRowAndColumnWithTheCursorAndSetsTheEntryCursor) {
  console::HeadlessSession* s = nullptr;
  const Entry entry = RunEntry({"4", "2", kEnter}, 4, 5, 16, &s);
  std::unique_ptr<console::HeadlessSession> owner(s);
  EXPECT_EQ(entry.row, 5);
  // Two echoed digits move the column from 16 to 18; Enter does not move it.
  EXPECT_EQ(entry.column, 18);
  const console::CursorShape shape = s->Screen().Cursor();
  EXPECT_TRUE(shape.visible);
  EXPECT_EQ(shape.start, 0);
  EXPECT_EQ(shape.stop, 13);
}

TEST(EnterLine, CtrlLClearsTheScrollRowsAndTheEntryGoesOnAtTheirTopLeft) {
  console::HeadlessSession* s = nullptr;
  const Entry entry = RunEntry({"1", "\x0C", "2", kEnter}, 4, 5, 16, &s);
  std::unique_ptr<console::HeadlessSession> owner(s);
  // The literal is split because "\x0C2" would be read as one longer hex escape. The text keeps
  // the 1 and the control code although the screen was cleared.
  EXPECT_EQ(entry.text,
            "1\x0C"
            "2");
  EXPECT_EQ(s->Text(5, 16, 1), " ");  // cleared
  // The 2 is echoed at the top left, which is row 1 because RunEntry sets the scroll rows to 1 to
  // 25; the column then stands at 2.
  EXPECT_EQ(s->Text(1, 1, 1), "2");
  EXPECT_EQ(entry.row, 1);
  EXPECT_EQ(entry.column, 2);
}

TEST(EnterLine, EraseAfterAControlCodeLeftTheCursorInColumnOneKeepsGoing) {
  console::HeadlessSession* s = nullptr;
  // Backspace removes the control code from the text with no column to the left of the cursor to
  // step back to. Left arrow then finds an empty line and does nothing, so the 7 lands in row 1,
  // column 1.
  const Entry entry = RunEntry({"\x0B", kBackspace, kLeft, "7", kEnter}, 4, 5, 16, &s);
  std::unique_ptr<console::HeadlessSession> owner(s);
  EXPECT_EQ(entry.text, "7");
  EXPECT_EQ(s->Text(1, 1, 1), "7");
}

TEST(EnterLine, EraseAfterRightArrowsPastColumnEightyKeepsGoing) {
  // Ctrl+J and Ctrl+] leave the cursor in column 80 of the name's row; two right arrows then
  // count the field past column 80.
  const Entry entry = RunEntry({"\x0A", "\x1D", kRight, kRight, kBackspace, kEnter}, 20, 3, 16);
  // The arrows add two blanks, Backspace takes one and Enter trims the other; the control codes
  // are not blanks, so they stay.
  EXPECT_EQ(entry.text, "\x0A\x1D");
  EXPECT_LE(entry.column, 80);
}

}  // namespace
}  // namespace screens
