// SPDX-License-Identifier: MIT
#include "hosts/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "console/pc_keyboard.h"
#include "console/vocabulary.h"

namespace hosts::terminal {
namespace {

using std::chrono::milliseconds;

constexpr int kNone = -1000;  // the bytes give no key

// A key text in the tables: < 0 a one-byte key of that code, > 0 a scan code.
console::KeyText Expected(int key) {
  return key < 0 ? console::CharKey(-key) : console::ScanKey(key);
}

// The keys of bytes that arrive together, decided after every wait has passed.
std::vector<console::KeyText> KeysOf(const std::string& bytes, InputDecoder::Options options = {}) {
  InputDecoder decoder(std::move(options));
  decoder.Feed(bytes, console::Nanos(0));
  std::vector<InputEvent> events;
  decoder.Take(InputDecoder::kStringWait, events);
  std::vector<console::KeyText> keys;
  for (const auto& event : events) {
    if (const auto* key = std::get_if<console::KeyText>(&event)) keys.push_back(*key);
  }
  return keys;
}

struct KeyCase {
  const char* bytes;
  int key;  // kNone: no key
};

void ExpectKeys(const KeyCase* cases, std::size_t count,
                const InputDecoder::Options& options = {}) {
  for (std::size_t i = 0; i < count; ++i) {
    const KeyCase& c = cases[i];
    SCOPED_TRACE(testing::PrintToString(std::string(c.bytes)));
    const std::vector<console::KeyText> keys = KeysOf(c.bytes, options);
    if (c.key == kNone) {
      EXPECT_TRUE(keys.empty()) << testing::PrintToString(keys);
    } else {
      EXPECT_EQ(keys, std::vector<console::KeyText>{Expected(c.key)});
    }
  }
}

TEST(InputDecoder, CursorEditingAndFunctionKeysInEveryTerminalsForms) {
  // clang-format off
  const KeyCase cases[] = {
      // Cursor keys in normal and application mode, with xterm's modifiers: Shift is the key
      // itself, Ctrl and Alt have codes of their own.
      {"\x1b[A", 72}, {"\x1bOA", 72}, {"\x1b[B", 80}, {"\x1b[C", 77}, {"\x1bOD", 75},
      {"\x1b[1;2D", 75}, {"\x1b[1;5D", 115}, {"\x1b[1;5C", 116}, {"\x1b[1;3A", 152},
      {"\x1b[1;3D", 155}, {"\x1b[1;7D", 155}, {"\x1b[H", 71}, {"\x1bOF", 79}, {"\x1b[1;5H", 119},
      // The VT220's editing keys, rxvt's Home and End, with modifiers.
      {"\x1b[1~", 71}, {"\x1b[7~", 71}, {"\x1b[4~", 79}, {"\x1b[8~", 79}, {"\x1b[2~", 82},
      {"\x1b[3~", 83}, {"\x1b[5~", 73}, {"\x1b[6~", 81}, {"\x1b[3;5~", 147}, {"\x1b[5;3~", 153},
      // rxvt: Shift with arrows, Ctrl with arrows, and Shift, Ctrl endings of the editing keys.
      {"\x1b[a", 72}, {"\x1bOd", 115}, {"\x1b[3$", 83}, {"\x1b[3^", 147},
      // F1 to F12: the VT100's PF keys, the VT220's numbers, the Linux console's.
      {"\x1bOP", 59}, {"\x1bOQ", 60}, {"\x1bOR", 61}, {"\x1bOS", 62}, {"\x1b[11~", 59},
      {"\x1b[14~", 62}, {"\x1b[15~", 63}, {"\x1b[17~", 64}, {"\x1b[21~", 68}, {"\x1b[23~", 133},
      {"\x1b[24~", 134}, {"\x1b[[A", 59}, {"\x1b[[E", 63},
      // Modified function keys: Shift, Ctrl, Alt; Ctrl+Shift is Ctrl, Alt+Shift is Alt.
      {"\x1b[1;5Q", 95}, {"\x1b[1;3S", 107}, {"\x1b[15;2~", 88}, {"\x1b[24;5~", 138},
      {"\x1b[21;6~", 103}, {"\x1b[11;4~", 104}, {"\x1b[11^", 94},
      // Shift+F1 to F4 are F1 to F4, for the terminals that keep the plain keys.
      {"\x1b[1;2P", 59}, {"\x1bO2P", 59}, {"\x1b[1;2S", 62}, {"\x1b[13;2~", 61},
      // Back tab.
      {"\x1b[Z", 15},
  };
  // clang-format on
  ExpectKeys(cases, std::size(cases));
}

TEST(InputDecoder, AltWithAnyKeyIsAnAltCombinationNeverEscAndTheKey) {
  // clang-format off
  const KeyCase cases[] = {
      // Alt with letters (either case) and digits: the PC's scan codes of the US layout.
      {"\x1by", 21}, {"\x1bY", 21}, {"\x1b" "a", 30}, {"\x1bq", 16}, {"\x1bm", 50},
      {"\x1b" "5", 124}, {"\x1b" "0", 129}, {"\x1b-", 130}, {"\x1b=", 131}, {"\x1b%", 124},
      // Alt with 1 to 4 (shifted too) is F1 to F4, the second way to press them.
      {"\x1b" "1", 59}, {"\x1b" "4", 62}, {"\x1b!", 59}, {"\x1b@", 60}, {"\x1b[50;3u", 60},
      // Alt with keys that have a character code of their own.
      {"\x1b\r", 28}, {"\x1b\t", 165}, {"\x1b\x7f", 14}, {"\x1b\x08", 14}, {"\x1b ", 57},
      {"\x1b\x1b", 1},
      // The starts of sequences, when nothing completes them: Alt with that key.
      {"\x1b[", 26}, {"\x1bO", 24}, {"\x1bP", 25}, {"\x1b]", 27},
      // Alt with a cursor key as rxvt sends it.
      {"\x1b\x1b[D", 155},
      // Alt with a key the PC keyboard lacks, and with a control code: nothing.
      {"\x1b\xc3\xa9", kNone}, {"\x1b\x01", kNone},
      // The kitty keyboard protocol and xterm's modifyOtherKeys.
      {"\x1b[121;3u", 21}, {"\x1b[27;3;121~", 21}, {"\x1b[13;3u", 28},
  };
  // clang-format on
  ExpectKeys(cases, std::size(cases));
}

TEST(InputDecoder, TheKeypadGivesItsKeysInApplicationAndNumericMode) {
  // clang-format off
  const KeyCase cases[] = {
      {"\x1bOM", -13}, {"\x1bOo", -'/'}, {"\x1bOj", -'*'}, {"\x1bOm", -'-'}, {"\x1bOk", -'+'},
      {"\x1bOn", -'.'}, {"\x1bOp", -'0'}, {"\x1bOt", -'4'}, {"\x1bOy", -'9'}, {"\x1bOX", -'='},
      // Numeric mode: the characters themselves; Enter as a line feed (alacritty, tmux).
      {"5", -'5'}, {"\r", -13}, {"\n", -13}, {"/", -'/'}, {"+", -'+'},
      // The kitty protocol's keypad keys.
      {"\x1b[57399u", -'0'}, {"\x1b[57414u", -13}, {"\x1b[57410u", -'/'},
  };
  // clang-format on
  ExpectKeys(cases, std::size(cases));
  // The Linux console's keypad: Num Lock, /, * and - are where the PF keys are.
  const KeyCase linux_cases[] = {
      {"\x1bOP", kNone}, {"\x1bOQ", -'/'}, {"\x1bOR", -'*'}, {"\x1bOS", -'-'},
      {"\x1bOl", -'+'},  {"\x1bOM", -13},  {"\x1bOp", -'0'}, {"\x1b[[B", 60},
  };
  InputDecoder::Options linux_console;
  linux_console.linux_keypad = true;
  ExpectKeys(linux_cases, std::size(linux_cases), linux_console);
}

TEST(InputDecoder, TextAndControlKeys) {
  // clang-format off
  const KeyCase cases[] = {
      {"a", -'a'}, {"~", -'~'}, {" ", -' '}, {"\r", -13}, {"\x7f", -8}, {"\x08", -8},
      {"\t", -9}, {"\x01", -1}, {"\x0c", -12}, {"\n", -13}, {"\x1b[106;5u", -10}, {"\x1b[13;5u", -10}, {"\x1c", -28},
      // UTF-8 text in the PC character set: its codes.
      {"\xc3\xa9", -130}, {"\xc3\xa7", -135}, {"\xe2\x96\x88", -219}, {"\xc2\xa0", -255},
      {"\xce\xb2", -225},
      // Text whose PC code is a control code is dropped, never taken as that key: a note
      // (13), an arrow (27), the inverse bullet (8), the house (127).
      {"\xe2\x99\xaa", kNone}, {"\xe2\x86\x90", kNone}, {"\xe2\x97\x98", kNone},
      {"\xe2\x8c\x82", kNone}, {"\xe2\x98\xba", kNone},
      // Characters the PC lacks.
      {"\xe2\x82\xac", kNone}, {"\xf0\x9f\x98\x80", kNone},
      // Invalid UTF-8: overlong forms, surrogates, stray continuation bytes, cut off.
      {"\xc0\xaf", kNone}, {"\xe0\x80\x8d", kNone}, {"\xed\xa0\x80", kNone}, {"\x80", kNone},
      {"\xff", kNone}, {"\xe2\x99", kNone},
      // The kitty protocol's Esc, and Ctrl with letters.
      {"\x1b[27u", -27}, {"\x1b[97;5u", -1}, {"\x1b[105;5u", -9},
  };
  // clang-format on
  ExpectKeys(cases, std::size(cases));
  EXPECT_EQ(KeysOf(std::string(1, '\0')),
            std::vector<console::KeyText>{console::ScanKey(console::scan::kCtrlAt)});
}

TEST(InputDecoder, UnknownSequencesMouseReportsAndStringsNeverBecomeKeys) {
  // clang-format off
  const KeyCase cases[] = {
      // Mouse reports: X10 (three raw bytes), SGR, urxvt.
      {"\x1b[M !!", kNone}, {"\x1b[M\xff\xff\xff", kNone}, {"\x1b[<0;12;5M", kNone},
      {"\x1b[<0;12;5m", kNone}, {"\x1b[32;12;5M", kNone},
      // Focus, pasting marks, unknown finals and numbers, other replies.
      {"\x1b[I", kNone}, {"\x1b[O", kNone}, {"\x1b[200~", kNone}, {"\x1b[99~", kNone},
      {"\x1b[5z", kNone}, {"\x1b[>1;2c", kNone}, {"\x1b[12;40R", kNone},
      // Strings: OSC (colors), DCS (xterm's version), APC that is no kitty reply.
      {"\x1b]11;rgb:0000/0000/0000\x07", kNone}, {"\x1bP>|xterm(379)\x1b\\", kNone},
      {"\x1b_Zhello\x1b\\", kNone},
  };
  // clang-format on
  ExpectKeys(cases, std::size(cases));
  // Keys around them are kept.
  EXPECT_EQ(KeysOf("1\x1b[<0;1;1M2\x1b]0;x\x07"
                   "3"),
            (std::vector<console::KeyText>{console::CharKey('1'), console::CharKey('2'),
                                           console::CharKey('3')}));
}

TEST(InputDecoder, RepliesAreTakenApart) {
  InputDecoder decoder;
  decoder.Feed(
      "\x1b[?1u\x1b_Gi=31;OK\x1b\\\x1b[4;700;1280t\x1b[6;28;16t"
      "\x1b[?1036;2$y\x1b[?2;0;1280;700S\x1bP1$r0;38:2::170:85:0m\x1b\\\x1bP0+r5463\x1b\\"
      "\x1b[?62;4;22c7",
      console::Nanos(0));
  std::vector<InputEvent> events;
  decoder.Take(console::Nanos(0), events);
  using Kind = TerminalReply::Kind;
  const std::vector<InputEvent> expected = {
      TerminalReply{Kind::kKittyKeyboard, {1}, ""},
      TerminalReply{Kind::kKittyGraphics, {}, "Gi=31;OK"},
      TerminalReply{Kind::kWindowPixels, {4, 700, 1280}, ""},
      TerminalReply{Kind::kCellPixels, {6, 28, 16}, ""},
      TerminalReply{Kind::kMode, {1036, 2}, ""},
      TerminalReply{Kind::kGraphicsAttribute, {2, 0, 1280, 700}, ""},
      TerminalReply{Kind::kDeviceControl, {}, "1$r0;38:2::170:85:0m"},
      TerminalReply{Kind::kDeviceControl, {}, "0+r5463"},
      TerminalReply{Kind::kPrimaryAttributes, {62, 4, 22}, ""},
      console::CharKey('7'),
  };
  EXPECT_EQ(events, expected);
}

// Time is an input: Esc alone waits for what may follow only as long as a sequence's bytes
// take to arrive together.
TEST(InputDecoder, EscAloneIsDecidedOnceItsWaitHasPassed) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  decoder.Feed("\x1b", milliseconds(100));
  decoder.Take(milliseconds(100), events);
  EXPECT_TRUE(events.empty());
  ASSERT_TRUE(decoder.Deadline());
  EXPECT_EQ(*decoder.Deadline(), milliseconds(100) + InputDecoder::kEscapeWait);
  EXPECT_LE(InputDecoder::kEscapeWait, milliseconds(30));
  decoder.Take(milliseconds(100) + InputDecoder::kEscapeWait - console::Nanos(1), events);
  EXPECT_TRUE(events.empty());
  decoder.Take(milliseconds(100) + InputDecoder::kEscapeWait, events);
  EXPECT_EQ(events, std::vector<InputEvent>{console::CharKey(27)});
  EXPECT_FALSE(decoder.Deadline());

  // Esc, then a key after the wait: Esc and the key.
  events.clear();
  decoder.Feed("\x1b", milliseconds(200));
  decoder.Take(milliseconds(230), events);
  decoder.Feed("y", milliseconds(230));
  decoder.Take(milliseconds(230), events);
  EXPECT_EQ(events, (std::vector<InputEvent>{console::CharKey(27), console::CharKey('y')}));

  // Esc, and the rest of a sequence arriving within the wait: the sequence's key.
  events.clear();
  decoder.Feed("\x1b", milliseconds(300));
  decoder.Take(milliseconds(301), events);
  decoder.Feed("[1;", milliseconds(310));
  decoder.Take(milliseconds(310), events);
  EXPECT_TRUE(events.empty());
  decoder.Feed("5D", milliseconds(315));
  decoder.Take(milliseconds(315), events);
  EXPECT_EQ(events, std::vector<InputEvent>{console::ScanKey(console::scan::kCtrlLeft)});

  // A string reply cut in two waits longer, then is taken whole.
  events.clear();
  decoder.Feed("\x1b_Gi=31;", milliseconds(400));
  decoder.Take(milliseconds(400) + InputDecoder::kEscapeWait, events);
  EXPECT_TRUE(events.empty());
  decoder.Feed("OK\x1b\\", milliseconds(450));
  decoder.Take(milliseconds(450), events);
  ASSERT_EQ(events.size(), 1U);
  EXPECT_TRUE(std::holds_alternative<TerminalReply>(events[0]));
}

// Bytes fed at their arrival times, then taken at one moment.
struct ArrivalCase {
  const char* what;
  std::vector<std::pair<int, std::string>> arrivals;  // milliseconds, bytes
  int taken_at;                                       // milliseconds
  std::vector<InputEvent> expected;
  std::optional<int> deadline;  // milliseconds: the undecided bytes' deadline after the take
};

// The arrival time of each byte decides, not when the bytes are taken: a game busy with a
// tune takes Esc and a key typed 100 ms apart together, and they stay Esc and the key.
TEST(InputDecoder, EachBytesArrivalDecidesWhatItBelongsTo) {
  const InputEvent esc = console::CharKey(27), y = console::CharKey('y'),
                   alt_y = console::ScanKey(21);
  const std::vector<ArrivalCase> cases = {
      {"Esc, then y 100 ms later, taken at once", {{0, "\x1b"}, {100, "y"}}, 100, {esc, y}, {}},
      {"Esc, then y 100 ms later, taken a second later",
       {{0, "\x1b"}, {100, "y"}},
       1100,
       {esc, y},
       {}},
      {"Esc and y together, taken late", {{0, "\x1by"}}, 1000, {alt_y}, {}},
      {"Esc and y in two reads within the wait", {{0, "\x1b"}, {10, "y"}}, 1000, {alt_y}, {}},
      {"Esc and y just after the wait", {{0, "\x1b"}, {25, "y"}}, 25, {esc, y}, {}},
      {"Esc, Esc 100 ms later", {{0, "\x1b"}, {100, "\x1b"}}, 1000, {esc, esc}, {}},
      {"Esc, then Ctrl+Left split across reads within the wait",
       {{0, "\x1b"}, {100, "\x1b["}, {110, "1;5D"}},
       1000,
       {esc, console::ScanKey(console::scan::kCtrlLeft)},
       {}},
      {"Esc [ split across reads within the wait",
       {{0, "\x1b"}, {5, "[D"}},
       5,
       {console::ScanKey(console::scan::kLeft)},
       {}},
      {"Esc, then [ and D typed later",
       {{0, "\x1b"}, {100, "[D"}},
       1000,
       {esc, console::CharKey('['), console::CharKey('D')},
       {}},
      {"Esc [ and the rest too late: Alt+[, then the rest",
       {{0, "\x1b["}, {40, "A"}},
       40,
       {console::ScanKey(26), console::CharKey('A')},
       {}},
      {"a lone Esc before its wait has passed", {{0, "\x1b"}}, 24, {}, 25},
      {"a lone Esc decided after the wait", {{0, "\x1b"}}, 25, {esc}, {}},
      {"a key, then an Esc still waiting",
       {{0, "1"}, {100, "\x1b"}},
       110,
       {console::CharKey('1')},
       125},
      {"a string reply across reads within its longer wait",
       {{0, "\x1b_Gi=31;"}, {60, "OK\x1b\\"}},
       1000,
       {TerminalReply{TerminalReply::Kind::kKittyGraphics, {}, "Gi=31;OK"}},
       {}},
      {"F1 whole, a while after an Esc",
       {{0, "\x1b"}, {200, "\x1bOP"}},
       1000,
       {esc, console::FunctionKey(1)},
       {}},
  };
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.what);
    InputDecoder decoder;
    for (const auto& [at, bytes] : c.arrivals) decoder.Feed(bytes, milliseconds(at));
    std::vector<InputEvent> events;
    decoder.Take(milliseconds(c.taken_at), events);
    EXPECT_EQ(events, c.expected);
    if (c.deadline) {
      EXPECT_EQ(decoder.Deadline(), std::optional<console::Nanos>(milliseconds(*c.deadline)));
    } else {
      EXPECT_EQ(decoder.Deadline(), std::nullopt);
    }
  }
}

// A reply is never typed, whatever its pace or form: each case's bytes arrive in pieces, one
// piece every `pace` milliseconds, and a 7 typed well after them is the only key.
struct ReplyCase {
  const char* what;
  std::string bytes;
  std::size_t piece;  // bytes a read
  int pace;           // milliseconds between reads
  std::vector<TerminalReply> replies;
  bool replies_due = false;  // the terminal still owes answers
};

TEST(InputDecoder, ARepliesBytesAreNeverKeysWhateverItsPaceOrForm) {
  using Kind = TerminalReply::Kind;
  const TerminalReply attributes{Kind::kPrimaryAttributes, {62, 22}, ""};
  const std::string huge(5000, 'a');
  const std::vector<ReplyCase> cases = {
      {"attributes at 8 ms a byte (a 1200-baud line)", "\x1b[?62;22c", 1, 8, {attributes}},
      {"attributes at 20 ms a byte", "\x1b[?62;22c", 1, 20, {attributes}},
      {"a string reply at 8 ms a byte",
       "\x1bP1$r0m\x1b\\",
       1,
       8,
       {TerminalReply{Kind::kDeviceControl, {}, "1$r0m"}}},
      {"a partial attributes reply that never ends", "\x1b[?62;", 7, 0, {}},
      {"a partial attributes reply at 8 ms a byte", "\x1b[?62;", 1, 8, {}},
      {"negative window sizes", "\x1b[4;-5;-5t", 10, 0, {}},
      {"negative window sizes at 8 ms a byte", "\x1b[4;-5;-5t", 1, 8, {}},
      {"eight-bit attributes", "\x9b?62;22c", 9, 0, {attributes}},
      {"eight-bit attributes at 8 ms a byte", "\x9b?62;22c", 1, 8, {attributes}},
      {"an eight-bit string reply",
       "\x90"
       "1$r0m\x9c",
       7,
       0,
       {TerminalReply{Kind::kDeviceControl, {}, "1$r0m"}}},
      {"an eight-bit kitty graphics reply",
       "\x9fGi=31;OK\x9c",
       10,
       0,
       {TerminalReply{Kind::kKittyGraphics, {}, "Gi=31;OK"}}},
      {"an eight-bit title report",
       "\x9d"
       "0;x\x9c",
       5,
       0,
       {}},
      {"an eight-bit string ended by BEL",
       "\x9d"
       "0;x\x07",
       5,
       0,
       {}},
      {"an eight-bit partial string",
       "\x90"
       "1$r0",
       5,
       0,
       {}},
      {"another C1 control", "\x84\x9c", 2, 0, {}},
      {"an eight-bit cursor report, no reply asked",
       "\x9b"
       "12;40R",
       7,
       0,
       {}},
      {"a string reply over 4096 bytes", "\x1bP" + huge + "\x1b\\", 8192, 0, {}},
      {"a string reply over 4096 bytes in 256-byte reads", "\x1bP" + huge + "\x1b\\", 256, 2, {}},
      {"an eight-bit string over 4096 bytes", "\x90" + huge + "\x9c", 512, 1, {}},
      {"a string over 4096 bytes ended by BEL", "\x1b]" + huge + "\x07", 4096, 0, {}},
      {"a control sequence of 300 parameter bytes",
       "\x1b[" + std::string(300, '1') + "m",
       64,
       0,
       {}},
      {"a mode reply split 60 ms after its Esc while replies are due",
       "\x1b[?2026;2$y",
       1,
       60,
       {TerminalReply{Kind::kMode, {2026, 2}, ""}},
       true},
  };
  for (const ReplyCase& c : cases) {
    SCOPED_TRACE(c.what);
    InputDecoder decoder;
    if (c.replies_due) decoder.ExpectRepliesUntil(milliseconds(5000));
    std::vector<InputEvent> events;
    int now = 0;
    for (std::size_t at = 0; at < c.bytes.size(); at += c.piece) {
      decoder.Feed(std::string_view(c.bytes).substr(at, c.piece), milliseconds(now));
      decoder.Take(milliseconds(now), events);
      now += c.pace;
    }
    now += 1000;
    decoder.Feed("7", milliseconds(now));
    decoder.Take(milliseconds(now + 1000), events);
    std::vector<InputEvent> expected(c.replies.begin(), c.replies.end());
    expected.emplace_back(console::CharKey('7'));
    EXPECT_EQ(events, expected);
    EXPECT_FALSE(decoder.Deadline());
  }
}

// The keys of a slow line come whole too, and Esc alone stays Esc: at once where no reply is
// due, after a reply byte's wait while the terminal still owes answers.
TEST(InputDecoder, KeysOnASlowLineAndEscWhileRepliesAreDue) {
  InputDecoder decoder;
  std::vector<InputEvent> events;
  const std::string ctrl_left = "\x1b[1;5D";
  for (std::size_t i = 0; i < ctrl_left.size(); ++i) {
    decoder.Feed(ctrl_left.substr(i, 1), milliseconds(8 * static_cast<int>(i)));
    decoder.Take(milliseconds(8 * static_cast<int>(i)), events);
  }
  EXPECT_EQ(events, std::vector<InputEvent>{console::ScanKey(console::scan::kCtrlLeft)});

  events.clear();
  decoder.ExpectRepliesUntil(milliseconds(2000));
  decoder.Feed("\x1b", milliseconds(1000));
  decoder.Take(milliseconds(1000) + InputDecoder::kEscapeWait, events);
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(decoder.Deadline(), milliseconds(1000) + InputDecoder::kStringWait);
  decoder.Take(milliseconds(1000) + InputDecoder::kStringWait, events);
  EXPECT_EQ(events, std::vector<InputEvent>{console::CharKey(27)});

  events.clear();
  decoder.ExpectRepliesUntil(std::nullopt);  // the answers are in
  decoder.Feed("\x1b", milliseconds(3000));
  decoder.Take(milliseconds(3000) + InputDecoder::kEscapeWait, events);
  EXPECT_EQ(events, std::vector<InputEvent>{console::CharKey(27)});
}

// Shift with F1 to F4 and Alt with 1 to 4, in each terminal's form; what the PC makes of
// them is its keyboard's business, so the expected keys are its keys for those combinations.
TEST(InputDecoder, ShiftWithF1ToF4AndAltWithOneToFourInEveryTerminalsForm) {
  struct Case {
    const char* terminal;
    const char* bytes;
    int function;  // Shift with this function key; 0: Alt with `digit`
    char digit;
  };
  const Case cases[] = {
      // xterm, VTE, konsole, alacritty, kitty without its protocol: the modifier parameter.
      {"xterm", "\x1b[1;2P", 1, 0},
      {"xterm", "\x1b[1;2Q", 2, 0},
      {"xterm", "\x1b[1;2R", 3, 0},
      {"xterm", "\x1b[1;2S", 4, 0},
      // Older xterm and konsole: the modifier inside the SS3 form.
      {"xterm", "\x1bO2P", 1, 0},
      {"xterm", "\x1bO2S", 4, 0},
      // kitty's keyboard protocol: F3 is CSI 13 ~, Alt with a digit its code point.
      {"kitty", "\x1b[1;2P", 1, 0},
      {"kitty", "\x1b[13;2~", 3, 0},
      {"kitty", "\x1b[49;3u", 0, '1'},
      {"kitty", "\x1b[52;3u", 0, '4'},
      // xterm's modifyOtherKeys.
      {"xterm", "\x1b[27;3;50~", 0, '2'},
      // Alt as Esc before the key: xterm with its Meta mode, VTE, konsole, rxvt, Linux.
      {"xterm",
       "\x1b"
       "1",
       0, '1'},
      {"xterm",
       "\x1b"
       "2",
       0, '2'},
      {"xterm",
       "\x1b"
       "3",
       0, '3'},
      {"xterm",
       "\x1b"
       "4",
       0, '4'},
      // rxvt and the Linux console: Shift with F3 and F4 send F13's and F14's ESC [ 25 ~ and
      // ESC [ 26 ~ (Shift with F1 and F2 send F11's and F12's own sequences).
      {"rxvt", "\x1b[25~", 3, 0},
      {"rxvt", "\x1b[26~", 4, 0},
      {"rxvt", "\x1b[28~", 5, 0},
      {"linux", "\x1b[25~", 3, 0},
      {"linux", "\x1b[26~", 4, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.terminal) + " " + testing::PrintToString(std::string(c.bytes)));
    InputDecoder::Options options;
    options.linux_keypad = std::string(c.terminal) == "linux";
    options.shifted_function_keys_from_25 =
        std::string(c.terminal) == "rxvt" || std::string(c.terminal) == "linux";
    const std::optional<console::KeyText> expected =
        c.function != 0 ? console::PcFunctionKey(c.function, console::Modifiers{true, false, false})
                        : console::PcCharacterKey(static_cast<char32_t>(c.digit),
                                                  console::Modifiers{false, true, false});
    ASSERT_TRUE(expected);
    EXPECT_EQ(KeysOf(c.bytes, options), std::vector<console::KeyText>{*expected});
  }
  // Elsewhere ESC [ 25 ~ and beyond are F13 and up, keys the PC lacks; F11 and F12 are
  // F11 and F12 everywhere.
  const KeyCase elsewhere[] = {{"\x1b[25~", kNone}, {"\x1b[34~", kNone}, {"\x1b[23~", 133}};
  ExpectKeys(elsewhere, std::size(elsewhere));
  InputDecoder::Options rxvt;
  rxvt.shifted_function_keys_from_25 = true;
  const KeyCase rxvt_cases[] = {{"\x1b[23~", 133}, {"\x1b[24~", 134}, {"\x1b[25^", 96}};
  ExpectKeys(rxvt_cases, std::size(rxvt_cases), rxvt);
}

TEST(InputDecoder, ASingleByteCharacterSetAndTheTerminalsOwnKeys) {
  InputDecoder::Options latin;
  latin.utf8 = false;
  latin.high_bytes[0xE9 - 0x80] = U'\u00e9';  // é in ISO 8859-1
  latin.extra_keys = {{"\x1b[99z", console::FunctionKey(2)}};
  EXPECT_EQ(KeysOf("\xe9\xa4\x1b[99z", latin),
            (std::vector<console::KeyText>{console::CharKey(130), console::FunctionKey(2)}));
}

}  // namespace
}  // namespace hosts::terminal
