// SPDX-License-Identifier: MIT
#include "hosts/window/window_options.h"

#include <string_view>

namespace hosts::window {
namespace {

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

std::optional<std::string> TakeWindowOption(int argc, const char* const* argv, int& index,
                                            WindowOptions& options) {
  if (std::string_view(argv[index]) == "--window") {
    options.window = true;
    return std::string();
  }
  if (const auto mode = ValueOf("--scale", argc, argv, index)) {
    options.scale_given = true;
    if (*mode == "aspect") {
      options.scale = ScaleMode::kAspect;
    } else if (*mode == "integer") {
      options.scale = ScaleMode::kInteger;
    } else {
      return "--scale needs aspect or integer, not '" + *mode + "'";
    }
    return std::string();
  }
  if (const auto file = ValueOf("--screenshot", argc, argv, index)) {
    if (file->empty()) return std::string("--screenshot needs a file name");
    options.screenshot = *file;
    return std::string();
  }
  return std::nullopt;
}

}  // namespace hosts::window
