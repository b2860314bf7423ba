// SPDX-License-Identifier: MIT
#include "hosts/window/window_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace hosts::window {
namespace {

struct Parsed {
  std::optional<std::string> answer;
  int index = 1;
  WindowOptions options;
};

Parsed Take(std::vector<const char*> args) {
  args.insert(args.begin(), "tarvo");
  Parsed parsed;
  parsed.answer =
      TakeWindowOption(static_cast<int>(args.size()), args.data(), parsed.index, parsed.options);
  return parsed;
}

TEST(TakeWindowOption, TheOptionsAndTheirMistakes) {
  Parsed p = Take({"--window"});
  EXPECT_EQ(p.answer, "");
  EXPECT_TRUE(p.options.window);
  EXPECT_FALSE(p.options.scale_given);

  for (const auto& args : {std::vector<const char*>{"--scale=integer"},
                           std::vector<const char*>{"--scale", "integer"}}) {
    p = Take(args);
    EXPECT_EQ(p.answer, "");
    EXPECT_EQ(p.options.scale, ScaleMode::kInteger);
    EXPECT_EQ(p.index, static_cast<int>(args.size()));  // at the option's last word
  }
  p = Take({"--scale=aspect"});
  EXPECT_EQ(p.options.scale, ScaleMode::kAspect);
  EXPECT_TRUE(p.options.scale_given);  // main refuses it without --window
  EXPECT_EQ(Take({"--scale=wide"}).answer, "--scale needs aspect or integer, not 'wide'");
  EXPECT_EQ(Take({"--scale"}).answer, "--scale needs aspect or integer, not ''");

  p = Take({"--screenshot", "docs/board.png"});
  EXPECT_EQ(p.answer, "");
  EXPECT_EQ(p.options.screenshot, "docs/board.png");
  EXPECT_EQ(Take({"--screenshot=a.png"}).options.screenshot, "a.png");
  EXPECT_EQ(Take({"--screenshot"}).answer, "--screenshot needs a file name");
  EXPECT_EQ(Take({"--screenshot="}).answer, "--screenshot needs a file name");
  // The next option is never taken as the value; given with "=", it is one on purpose.
  p = Take({"--screenshot", "--mute"});
  EXPECT_EQ(p.answer, "--screenshot needs a file name");
  EXPECT_EQ(p.index, 1);  // the next word is read as an option of its own
  EXPECT_EQ(Take({"--screenshot=--mute"}).options.screenshot, "--mute");
  EXPECT_EQ(Take({"--scale", "--window"}).answer, "--scale needs aspect or integer, not ''");

  EXPECT_EQ(Take({"--mute"}).answer, std::nullopt);  // not one of these
  EXPECT_EQ(Take({"--windows"}).answer, std::nullopt);
  EXPECT_EQ(Take({"--scaled=integer"}).answer, std::nullopt);
}

}  // namespace
}  // namespace hosts::window
