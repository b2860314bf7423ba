#include "hosts/terminal/graphics_painter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "console/font.h"
#include "hosts/terminal/scratch_terminal.h"
#include "support/random_text.h"

namespace console {
namespace {

using test_support::Between;

// Scaling again only where the damage lies, the painter has the terminal library write byte
// for byte what it wrote when it scaled the whole picture for every paint.
TEST(GraphicsPainter, TheDamageLeavesTheBytesWrittenAsTheyWere) {
  ScratchTerminal terminal;
  if (!terminal.Ready()) GTEST_SKIP() << "no xterm-256color terminal description";
  for (unsigned seed = 1; seed <= 5; ++seed) {
    std::mt19937 random(seed);
    auto screen = std::make_unique<GraphicsScreen>();
    std::vector<std::unique_ptr<GraphicsScreen>> frames;
    std::vector<PixelDamage> damages;
    for (int n = 0; n < 40; ++n) {
      const int changes = Between(random, 0, 3);
      for (int i = 0; i < changes; ++i) {
        if (Between(random, 0, 1) == 0) {
          const int x = Between(random, 0, 639), y = Between(random, 0, 349);
          screen->DrawBox(x, y, x + Between(random, 0, 60), y + Between(random, 0, 40),
                          Between(random, 0, 15), std::nullopt, Between(random, 0, 1) == 0);
        } else {
          screen->DrawGlyph(Between(random, 1, kRows), Between(random, 1, kCols),
                            Glyph(static_cast<std::uint8_t>(Between(random, 32, 126))),
                            Between(random, 0, 15));
        }
      }
      damages.push_back(screen->TakeDamage());
      frames.push_back(std::make_unique<GraphicsScreen>(*screen));
    }
    std::vector<std::string> written[2];
    for (const bool with_damage : {true, false}) {
      GraphicsPainter painter(terminal.Styles(), terminal.Depth());
      terminal.TakeOutput();
      for (std::size_t i = 0; i < frames.size(); ++i) {
        painter.Paint(*frames[i], with_damage ? damages[i] : PixelDamage::Everything());
        written[with_damage ? 0 : 1].push_back(terminal.TakeOutput());
      }
    }
    // The first paint draws everything, from whatever the library drew before.
    for (std::size_t i = 1; i < frames.size(); ++i) {
      ASSERT_EQ(written[0][i], written[1][i]) << "seed " << seed << " frame " << i;
    }
  }
}

}  // namespace
}  // namespace console
