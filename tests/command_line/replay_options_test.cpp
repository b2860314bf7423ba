// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/command_line.h"

namespace command_line {
namespace {

// Checks the options for recording and replaying: the values they accept, the defaults, the
// refusals and their place in the usage text. Read adds the program name that the parser expects
// in front, and the tests compare the fields or the exact error text that come back.
CommandLine Read(std::vector<const char*> args) {
  args.insert(args.begin(), "tarvo");
  return ReadCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(ReplayOptions, RecordReplayAndSpeedAreTakenEitherWay) {
  CommandLine line = Read({"--record", "game.rpl", "--replay=-old.rpl", "--replay-speed", "2.5"});
  ASSERT_EQ(line.action, Action::kPlay) << line.error;
  EXPECT_EQ(line.options.replay.record_file, "game.rpl");
  EXPECT_EQ(line.options.replay.replay_file, "-old.rpl");
  EXPECT_EQ(line.options.replay.speed, 2.5);
  // 1000 is the highest speed accepted; the refusal table below holds 1001, just past it.
  line = Read({"--record=a", "--replay", "b", "--replay-speed=1000"});
  EXPECT_EQ(line.options.replay.record_file, "a");
  EXPECT_EQ(line.options.replay.speed, 1000);
  EXPECT_EQ(Read({}).options.replay.speed, 1);
  EXPECT_FALSE(Read({"--replay", "a"}).options.replay.run_viewer);
  EXPECT_TRUE(Read({"--replay-viewer", "--replay", "a"}).options.replay.run_viewer);
}

struct Refused {
  std::vector<const char*> args;
  const char* error;
};

TEST(ReplayOptions, BrokenValuesAreRefusedInOneLine) {
  // The rows with a bad speed also give --replay, so that the value itself is refused and not the
  // lack of a replay. The nan row matters because nan compares false with both limits: a check for
  // "below 0.1 or above 1000" alone would let it pass.
  const std::vector<Refused> cases = {
      {{"--record"}, "option '--record' needs a file name"},
      {{"--record", "--mute"}, "option '--record' needs a file name"},
      {{"--replay="}, "option '--replay' needs a file name"},
      {{"--replay", "a", "--replay-speed=0"},
       "option '--replay-speed' needs a number from 0.1 to 1000, not '0'"},
      {{"--replay", "a", "--replay-speed=fast"},
       "option '--replay-speed' needs a number from 0.1 to 1000, not 'fast'"},
      {{"--replay", "a", "--replay-speed=1001"},
       "option '--replay-speed' needs a number from 0.1 to 1000, not '1001'"},
      {{"--replay", "a", "--replay-speed=nan"},
       "option '--replay-speed' needs a number from 0.1 to 1000, not 'nan'"},
      {{"--replay-speed=2"}, "--replay-speed applies to a replay only: add --replay FILE"},
      {{"--replay-viewer"}, "--replay-viewer applies to a replay only: add --replay FILE"},
  };
  for (const Refused& c : cases) {
    const CommandLine line = Read(c.args);
    // Each error text occurs with one argument list or names the option at fault, so it serves as
    // the failure message.
    EXPECT_EQ(line.action, Action::kRefuse) << c.error;
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(ReplayOptions, TheUsageNamesThemAndTheReplayKeys) {
  const std::string usage = UsageText();
  for (const char* option :
       {"--record FILE", "--replay FILE", "--replay-speed=N", "--replay-viewer"}) {
    EXPECT_NE(usage.find(std::string("\n  ") + option), std::string::npos) << option;
  }
  EXPECT_NE(usage.find("Space holds it, Tab takes it"), std::string::npos);
}

}  // namespace
}  // namespace command_line
