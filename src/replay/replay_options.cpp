// SPDX-License-Identifier: MIT
#include "replay/replay_options.h"

#include <cmath>
#include <sstream>
#include <string_view>

namespace replay {
namespace {

constexpr double kSlowest = 0.1;
constexpr double kFastest = 1000;

// The value of "--name=value" or "--name value"; nullopt when argv[index] is not the option.
// A missing value gives an empty text; so does a next word that is an option of its own
// ("-..."), which is never taken as the value (the value may be given with "=" instead).
std::optional<std::string> ValueOf(std::string_view name, int argc, const char* const* argv,
                                   int& index) {
  const std::string_view arg = argv[index];
  if (arg == name) {
    if (index + 1 >= argc || argv[index + 1][0] == '-') return std::string();
    return std::string(argv[++index]);
  }
  if (arg.size() > name.size() && arg.starts_with(name) && arg[name.size()] == '=') {
    return std::string(arg.substr(name.size() + 1));
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> TakeReplayOption(int argc, const char* const* argv, int& index,
                                            ReplayOptions& options) {
  if (std::string_view(argv[index]) == "--replay-viewer") {
    options.run_viewer = true;
    return std::string();
  }
  if (auto file = ValueOf("--record", argc, argv, index)) {
    if (file->empty()) return "option '--record' needs a file name";
    options.record_file = *file;
    return std::string();
  }
  if (auto file = ValueOf("--replay", argc, argv, index)) {
    if (file->empty()) return "option '--replay' needs a file name";
    options.replay_file = *file;
    return std::string();
  }
  if (auto text = ValueOf("--replay-speed", argc, argv, index)) {
    double speed = 0;
    std::istringstream in(*text);
    in >> std::noskipws >> speed;
    const bool whole = !in.fail() && in.peek() == std::char_traits<char>::eof();
    if (!whole || !std::isfinite(speed) || speed < kSlowest || speed > kFastest) {
      return "option '--replay-speed' needs a number from 0.1 to 1000, not '" + *text + "'";
    }
    options.speed = speed;
    options.speed_given = true;
    return std::string();
  }
  return std::nullopt;
}

}  // namespace replay
