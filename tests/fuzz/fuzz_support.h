// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/text_screen.h"
#include "hosts/headless/headless_host.h"

namespace fuzz {

// Stops the run with a message when `ok` is false: the input showed a fault, and libFuzzer
// keeps it as a crash case.
inline void Expect(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// The game on the headless host without a session: every key is scripted up front and no
// wait ever stops, so virtual time jumps to each deadline and the game runs on the calling
// thread until the code under test returns.
struct Machine {
  hosts::headless::HeadlessHost host;
  console::Console con{host};
  Machine() { host.SetLimit(console::Nanos::max()); }
};

// What every console state keeps, whatever was asked of it: the cursor on the screen, in the
// scroll rows or on row 25; scroll rows in order; colors and cursor lines in range.
inline void ExpectSaneScreen(const console::TextScreen& s) {
  Expect(s.ScrollTop() >= 1 && s.ScrollTop() <= s.ScrollBottom() && s.ScrollBottom() <= 25,
         "scroll rows out of order");
  Expect(s.RawRow() >= 1 && s.RawRow() <= 25 && s.RawCol() >= 1 && s.RawCol() <= 80,
         "cursor off the screen");
  Expect((s.RawRow() >= s.ScrollTop() && s.RawRow() <= s.ScrollBottom()) || s.RawRow() == 25,
         "cursor outside the scroll rows and row 25");
  Expect(s.CursorRow() >= 1 && s.CursorRow() <= 25 && s.CursorCol() >= 1 && s.CursorCol() <= 80,
         "next character off the screen");
  Expect(s.Foreground() >= 0 && s.Foreground() <= 31 && s.Background() >= 0 && s.Background() <= 15,
         "colors out of range");
  Expect(s.Cursor().start >= 0 && s.Cursor().start <= 31 && s.Cursor().stop >= 0 &&
             s.Cursor().stop <= 31,
         "cursor lines out of range");
}

}  // namespace fuzz
