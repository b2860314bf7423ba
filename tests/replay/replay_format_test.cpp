// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_text.h"
#include "replay/replay_reader.h"
#include "replay/replay_text.h"

namespace {

using console::Nanos;
using replay::Event;
using replay::ReadRecording;
using replay::ReplayError;

const std::string kHead = "tarvo-replay 1\nstart 10:15:30.250000\nintro no\n";

TEST(ReplayFormatTest, EveryKeyTextSurvivesTheRoundTrip) {
  // The start is in microseconds since midnight: 10:15:30.25 is 36930.25 seconds, so 36930250000.
  std::string text = replay::HeadLines(36930250000, true);
  std::vector<console::KeyText> keys;
  // Code 0 is left out because a zero byte is no key by itself: it opens the two-byte keys that
  // carry a scan code, which the next loop adds. Together the loops make 255 + 256 = 511 keys.
  for (int code = 1; code < 256; ++code) keys.push_back(console::CharKey(code));
  for (int scan = 0; scan < 256; ++scan) keys.push_back(console::ScanKey(scan));
  // Key i gets the moment 5 + 1000 * i nanoseconds, so a reader that dropped the last digits would
  // be caught by the check below.
  Nanos at(5);
  for (const auto& key : keys) {
    text += replay::KeyLine(at, key);
    at += Nanos(1000);
  }
  // These three events share the moment 511005 ns, which is allowed: moments may repeat but not go
  // back. The end has 999999 whole seconds, the most the format takes, and still keeps its last
  // nanoseconds.
  text += replay::ProgramLine(at, false) + replay::MarkerLine(at, 67) +
          replay::MarkerLine(at, std::nullopt) + replay::EndLine(Nanos(999999000000123));
  const replay::Recording recording = ReadRecording(text, "game.rpl");
  EXPECT_EQ(recording.start_micros, 36930250000);
  EXPECT_TRUE(recording.intro_now);
  // The program line and the two marker lines are the 3 further events; the end line is none and
  // goes into recording.end.
  ASSERT_EQ(recording.events.size(), keys.size() + 3);
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(recording.events[i].kind, Event::Kind::kKey);
    EXPECT_EQ(recording.events[i].key, keys[i]) << i;
    EXPECT_EQ(recording.events[i].at, Nanos(5 + 1000 * static_cast<long long>(i)));
  }
  EXPECT_FALSE(recording.events[keys.size()].started);
  EXPECT_EQ(recording.events[keys.size() + 1].marker, 67);
  EXPECT_EQ(recording.events[keys.size() + 2].marker, std::nullopt);
  EXPECT_EQ(recording.end, Nanos(999999000000123));
}

TEST(ReplayFormatTest, LinesReadAsTheFormatPageShowsThem) {
  EXPECT_EQ(replay::HeadLines(0, false), "tarvo-replay 1\nstart 00:00:00.000000\nintro no\n");
  // The last microsecond of a day, as a day has 86400000000 of them.
  EXPECT_EQ(replay::StartText(86399999999), "23:59:59.999999");
  EXPECT_EQ(replay::KeyLine(Nanos(1500000000), "7"), "key 1.500000000 7\n");
  // Both bytes of a function key are escaped, even the second, 0x3b, which alone would be a
  // printable semicolon.
  EXPECT_EQ(replay::KeyLine(Nanos(2), console::FunctionKey(1)), "key 0.000000002 \\x00\\x3b\n");
  // A space separates the words of a line and a backslash begins an escape, so neither can stand
  // for itself as a key.
  EXPECT_EQ(replay::EscapedKey(" "), "\\x20");
  EXPECT_EQ(replay::EscapedKey("\\"), "\\x5c");
  EXPECT_EQ(replay::EscapedKey("\r"), "\\x0d");
}

TEST(ReplayFormatTest, AFileWithoutItsEndLineReplaysToItsLastKey) {
  const replay::Recording recording =
      ReadRecording(kHead + "key 1.000000000 A\nkey 1.000000000 B\n", "cut.rpl");
  EXPECT_EQ(recording.events.size(), 2u);
  // The end stays empty and is not filled in from the last key, so code that uses a recording has
  // to handle both cases.
  EXPECT_EQ(recording.end, std::nullopt);
}

TEST(ReplayFormatTest, WindowsLineEndsAreRead) {
  EXPECT_EQ(
      ReadRecording("tarvo-replay 1\r\nstart 10:00:00.000000\r\nintro no\r\nend 1.000000000\r\n",
                    "dos.rpl")
          .end,
      Nanos(1000000000));
}

struct BrokenFile {
  const char* what;
  std::string text;
  std::string message;  // the whole line the player reads
};

TEST(ReplayFormatTest, ABrokenFileIsOneLineNamingTheFileAndTheLine) {
  const std::vector<BrokenFile> cases = {
      BrokenFile{"Empty", "", "f.rpl:1: the file is empty: not a tarvo replay"},
      BrokenFile{"OtherFormat", "GIF89a\x01\x02\n",
                 "f.rpl:1: not a tarvo replay: the first line is not \"tarvo-replay 1\""},
      BrokenFile{"OtherVersion", "tarvo-replay 2\nstart 10:00:00.000000\nintro no\n",
                 "f.rpl:1: replay format version 2; this tarvo plays version 1"},
      BrokenFile{"BinaryNoise", std::string("\x7f\x45\x4c\x46\x00\x01\n", 7),
                 "f.rpl:1: not a tarvo replay: the first line is not \"tarvo-replay 1\""},
      BrokenFile{"NoStart", "tarvo-replay 1\n", "f.rpl:2: the file ends before its start line"},
      BrokenFile{"BadStart", "tarvo-replay 1\nstart 24:00:00.000000\nintro no\n",
                 "f.rpl:2: the start is no time of day hh:mm:ss.uuuuuu"},
      BrokenFile{"BadOptions", "tarvo-replay 1\nstart 10:00:00.000000\nintro maybe\n",
                 "f.rpl:3: expected \"intro yes\" or \"intro no\""},
      BrokenFile{"CutInALine", kHead + "key 1.000000000 A\nkey 2.0000",
                 "f.rpl:5: the file stops in the middle of this line (cut off?)"},
      BrokenFile{"OutOfOrder", kHead + "key 2.000000000 A\nkey 1.999999999 B\n",
                 "f.rpl:5: moments out of order: 1.999999999 comes after 2.000000000"},
      BrokenFile{"ShortMoment", kHead + "key 2.5 A\n",
                 "f.rpl:4: the moment is not seconds (at most 999999) with 9 digits after the "
                 "point"},
      BrokenFile{"MonthsLong", kHead + "end 1000000.000000000\n",
                 "f.rpl:4: the moment is not seconds (at most 999999) with 9 digits after the "
                 "point"},
      BrokenFile{"UnknownLine", kHead + "\x01\xff\xfe garbage\n",
                 "f.rpl:4: not a line of a replay: a line starts with key, program, marker "
                 "or end"},
      BrokenFile{"RawByteInAKey", kHead + "key 1.000000000 \x01\n",
                 "f.rpl:4: a key holds a byte that is written as \\xHH"},
      BrokenFile{"BrokenEscape", kHead + "key 1.000000000 \\x4\n",
                 "f.rpl:4: a backslash in a key is not followed by xHH"},
      BrokenFile{"TwoCharacters", kHead + "key 1.000000000 AB\n",
                 "f.rpl:4: a key is one character, or \\x00 and a scan code"},
      BrokenFile{"KeyWithoutKey", kHead + "key 1.000000000\n", "f.rpl:4: a key line with 2 words"},
      BrokenFile{"BadMarker", kHead + "marker 1.000000000 300\n",
                 "f.rpl:4: a marker is a byte 0 to 255, or \"none\""},
      BrokenFile{"AfterTheEnd", kHead + "end 1.000000000\nkey 2.000000000 A\n",
                 "f.rpl:5: a line after the end line"},
      BrokenFile{"Huge", kHead + std::string(replay::kLargestReplay, '\n'),
                 "f.rpl: longer than 4 MiB, more than any game leaves: not a replay"},
  };
  for (const BrokenFile& c : cases) {
    try {
      ReadRecording(c.text, "f.rpl");
      // Reached only if nothing was thrown; without it, a broken text that was accepted would pass
      // unnoticed.
      ADD_FAILURE() << c.what << ": read without complaint";
    } catch (const ReplayError& error) {
      EXPECT_EQ(std::string(error.what()), c.message) << c.what;
    }
  }
}

}  // namespace
