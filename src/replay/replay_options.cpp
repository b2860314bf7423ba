// SPDX-License-Identifier: MIT
#include "replay/replay_options.h"

#include <cmath>
#include <sstream>
#include <string_view>

namespace replay {
namespace {

constexpr double kSlowest = 0.1;
constexpr double kFastest = 1000;

// The value of `name` at argv[index]: after "=", or the next word; nullopt when argv[index]
// is another option. Sets `missing` when the value is not there.
std::optional<std::string> ValueOf(std::string_view name, int argc, const char* const* argv,
                                   int& index, bool& missing) {
  const std::string_view arg = argv[index];
  if (arg == name) {
    if (index + 1 >= argc || std::string_view(argv[index + 1]).starts_with("-")) {
      missing = true;
      return std::string();
    }
    return std::string(argv[++index]);
  }
  if (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=') {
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
  bool missing = false;
  if (auto file = ValueOf("--record", argc, argv, index, missing)) {
    if (missing || file->empty()) return "option '--record' needs a file name";
    options.record_file = *file;
    return std::string();
  }
  if (auto file = ValueOf("--replay", argc, argv, index, missing)) {
    if (missing || file->empty()) return "option '--replay' needs a file name";
    options.replay_file = *file;
    return std::string();
  }
  if (auto text = ValueOf("--replay-speed", argc, argv, index, missing)) {
    double speed = 0;
    std::istringstream in(*text);
    in >> std::noskipws >> speed;
    const bool whole = !in.fail() && in.peek() == std::char_traits<char>::eof();
    if (missing || !whole || !std::isfinite(speed) || speed < kSlowest || speed > kFastest) {
      return "option '--replay-speed' needs a number from 0.1 to 1000, not '" + *text + "'";
    }
    options.speed = speed;
    options.speed_given = true;
    return std::string();
  }
  return std::nullopt;
}

}  // namespace replay
