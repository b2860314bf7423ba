#include "hosts/terminal/screen_painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "hosts/terminal/scratch_terminal.h"
#include "support/random_text.h"

namespace console {
namespace {

using test_support::Between;

struct Frame {
  TextScreen screen;
  ScreenDamage damage;
  bool blink_on = true;
  bool invalidate = false;  // the terminal lost what it showed before this frame
};

// Frames of random writing, as the console hands them over: each with the damage since the
// frame before, in one or the other blink phase, now and then after an invalidation.
std::vector<Frame> RandomFrames(unsigned seed) {
  std::mt19937 random(seed);
  std::vector<Frame> frames;
  TextScreen screen;
  for (int n = 0; n < 120; ++n) {
    const int operations = Between(random, 0, 4);
    for (int i = 0; i < operations; ++i) test_support::RandomOperation(random, screen);
    if (Between(random, 0, 3) == 0) {
      screen.SetCursorShape({Between(random, 0, 1) == 1, Between(random, 0, 13), 13});
    }
    frames.push_back(
        {screen, screen.TakeDamage(), Between(random, 0, 5) != 0, Between(random, 0, 30) == 0});
  }
  return frames;
}

// What the painter writes for each frame, told the damage, or told that every cell may have
// changed (which is what a paint compared before it knew the damage).
std::vector<std::string> Paint(ScratchTerminal& terminal, const std::vector<Frame>& frames,
                               bool with_damage) {
  ScreenPainter painter(terminal.Styles(), terminal.Fd());
  terminal.TakeOutput();
  std::vector<std::string> written;
  for (const Frame& frame : frames) {
    if (frame.invalidate) painter.Invalidate();
    painter.Paint(frame.screen, with_damage ? frame.damage : ScreenDamage::Everything(),
                  frame.blink_on);
    written.push_back(terminal.TakeOutput());
  }
  painter.Release();
  terminal.TakeOutput();
  return written;
}

// Looking only at the damaged cells, the painter writes to the terminal byte for byte what it
// wrote when it compared every cell: no change is missed, nothing more is sent.
TEST(ScreenPainter, TheDamageLeavesTheBytesWrittenAsTheyWere) {
  ScratchTerminal terminal;
  if (!terminal.Ready()) GTEST_SKIP() << "no xterm-256color terminal description";
  for (unsigned seed = 1; seed <= 30; ++seed) {
    const std::vector<Frame> frames = RandomFrames(seed);
    const std::vector<std::string> damaged = Paint(terminal, frames, true);
    const std::vector<std::string> compared = Paint(terminal, frames, false);
    ASSERT_EQ(damaged.size(), compared.size());
    // The first frame clears through the library, whose output depends on what it drew before.
    for (std::size_t i = 1; i < frames.size(); ++i) {
      ASSERT_EQ(damaged[i], compared[i]) << "seed " << seed << " frame " << i;
    }
  }
}

}  // namespace
}  // namespace console
