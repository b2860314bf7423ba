// SPDX-License-Identifier: MIT
#include "hosts/terminal/control_strings.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// The cnorm strings of Debian's descriptions (xterm and alacritty switch blinking off in it,
// kitty on, VTE and st leave it alone; rxvt-unicode and screen set no cursor styles).
TEST(ControlStrings, ShowingTheCursorLeavesAStylesBlinkingAlone) {
  struct Case {
    const char* cnorm;
    bool has_styles;
    const char* shown;
  };
  const Case cases[] = {
      {"\x1b[?12l\x1b[?25h", true, "\x1b[?25h"},
      {"\x1b[?12h\x1b[?25h", true, "\x1b[?12h\x1b[?25h"},
      {"\x1b[?25h", true, "\x1b[?25h"},
      {"\x1b[?12l\x1b[?25h", false, "\x1b[?12l\x1b[?25h"},
      {"\x1b[34h\x1b[?25h", false, "\x1b[34h\x1b[?25h"},
      {"", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowCursorKeepingStyle(c.cnorm, c.has_styles), c.shown)
        << testing::PrintToString(std::string(c.cnorm));
  }
}

}  // namespace
}  // namespace console
