// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace replay {

// What the command line asks of recording and replaying.
struct ReplayOptions {
  std::string record_file;  // --record FILE: write the game to FILE as it is played
  std::string replay_file;  // --replay FILE: play the game of FILE back
  double speed = 1;         // --replay-speed=N: N times the recorded speed
  bool speed_given = false;
  bool run_viewer = false;  // --replay-viewer: Help's viewer runs in the replay too
};

// The lines of the usage text that describe them.
inline constexpr const char* kReplayUsage =
    "  --record FILE      write the game to FILE as it is played (a small text file)\n"
    "  --replay FILE      play the game of FILE back; Space holds it, Tab takes it\n"
    "                     over; without a terminal or a window it runs in no time\n"
    "  --replay-speed=N   replay N times as fast (0.1 to 1000, default 1)\n"
    "  --replay-viewer    run the help viewer where the recorded game ran it\n";

// Reads argv[index] as a replay option: "--record FILE", "--replay FILE", "--replay-speed N"
// (each also as "--name=value"), "--replay-viewer". Returns nullopt when it is none; otherwise
// stores it, leaves `index` at the option's last word and returns an empty text, or a message when
// it is broken. A next word that starts with "-" is never taken as the value.
std::optional<std::string> TakeReplayOption(int argc, const char* const* argv, int& index,
                                            ReplayOptions& options);

}  // namespace replay
