// SPDX-License-Identifier: MIT
#include "hosts/window/terminal_command.h"

#include <gtest/gtest.h>

#include <set>

namespace hosts::window {
namespace {

using Words = std::vector<std::string>;

TEST(TerminalCommand, OwnTerminalElseATerminalWindowElseNone) {
  const Words viewer = {"/bin/sh", "-c", "kavro readme.hlp"};
  // The space in the title shows that it is passed as one word of the argument list, with no
  // splitting or quoting.
  const std::string title = "Tarvolenquistramonde help";
  struct Case {
    bool own_terminal;
    std::set<std::string> installed;
    std::optional<Words> expected;
  };
  // Where both terminals are installed, x-terminal-emulator comes before xterm. The viewer's own
  // words follow -e unchanged.
  const Case cases[] = {
      {true, {"x-terminal-emulator", "xterm"}, viewer},
      {false,
       {"x-terminal-emulator", "xterm"},
       Words{"x-terminal-emulator", "-T", title, "-e", "/bin/sh", "-c", "kavro readme.hlp"}},
      {false, {"xterm"}, Words{"xterm", "-T", title, "-e", "/bin/sh", "-c", "kavro readme.hlp"}},
      {false, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    // Looks names up in the case's set instead of the real PATH, so the result does not depend on
    // what the machine has installed.
    const auto on_path = [&](const std::string& name) { return c.installed.count(name) > 0; };
    EXPECT_EQ(TerminalCommand(viewer, title, c.own_terminal, on_path), c.expected);
  }
}

TEST(OnPath, FindsExecutablesOnly) {
  // This one searches the real PATH, so it needs a machine with sh on it.
  EXPECT_TRUE(OnPath("sh"));
  EXPECT_FALSE(OnPath("no-such-command-for-tarvo"));
  EXPECT_FALSE(OnPath(""));
}

}  // namespace
}  // namespace hosts::window
