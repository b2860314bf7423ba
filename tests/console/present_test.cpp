// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "console/console.h"
#include "hosts/headless/headless_host.h"
#include "hosts/headless/headless_session.h"
#include "support/random_text.h"

namespace console {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A clock tick's run of writes while the game waits is shown as one frame: the host never
// sees the cursor hidden at the clock, only the finished tick with the cursor back in place.
TEST(ConsolePresent, AClockTickWhileWaitingIsOneFrame) {
  hosts::headless::HeadlessSession s([](Console& con) {
    con.ArmTimerEvent(1, [&con] {
      con.MoveCursor(4, 52, 0, 1, 0);
      con.PutLine("10:00:01");
      con.MoveCursor(5, 16, 1, 1, 14);
    });
    con.MoveCursor(5, 16, 1, 0, 13);
    con.TimerEvents(Switch::kOn);
    for (;;) con.PollKey();
  });
  s.RunUntilWaiting();
  const int before = s.Host().Presents();
  s.Advance(seconds(10) - milliseconds(100));  // ten runs of the clock
  EXPECT_EQ(s.Host().Presents() - before, 10);
  const TextScreen& shown = s.Host().LastPresented();
  EXPECT_EQ(shown.CharAt(4, 52), '1');
  EXPECT_TRUE(shown.Cursor().visible);
  EXPECT_EQ(shown.RawRow(), 5);
  EXPECT_EQ(shown.RawCol(), 16);
}

// A game that keeps busy still shows its progress: at the latest about 16 ms after a change.
TEST(ConsolePresent, ABusyGameIsShownAsItGoes) {
  hosts::headless::HeadlessSession s([](Console& con) {
    // Each operation costs a microsecond of virtual time: 50 ms of writing without a wait.
    for (int i = 0; i < 50'000; ++i) con.PutText("x");
    for (;;) con.PollKey();
  });
  s.RunUntilWaiting();
  EXPECT_GE(s.Host().Presents(), 3);
  EXPECT_LE(s.Host().Presents(), 5);
}

// The damage handed over with each present covers every cell, and every pixel, in which the
// screen differs from the one presented before, whatever the game did in between: writing,
// settings, loads, drawing, mode changes, a program run, presents in any rhythm.
TEST(ConsolePresent, TheDamageCoversEveryChangeSinceTheLastPresent) {
  using test_support::Between;
  for (unsigned seed = 1; seed <= 40; ++seed) {
    std::mt19937 random(seed);
    auto host = std::make_unique<hosts::headless::HeadlessHost>();
    auto con = std::make_unique<Console>(*host);
    std::optional<TextScreen> shown_text;
    auto shown_graphics = std::make_unique<std::optional<GraphicsScreen>>();
    int presents = 0;
    for (int step = 0; step < 300; ++step) {
      const int pick = Between(random, 0, 99);
      const bool graphics = con->ScreenMode() == 9;
      if (pick < 40) {
        std::string text = test_support::RandomText(random);
        std::erase(text, '\a');  // no beeps: the sound would let virtual time pass
        switch (Between(random, 0, 4)) {
          case 0:
            con->PutText(text);
            break;
          case 1:
            con->PutLine(text);
            break;
          case 2:
            con->PutZoned(text);
            break;
          case 3:
            con->PutNumber(static_cast<float>(Between(random, -999, 999)), Ending::kLine);
            break;
          default:
            con->ClearScreen();
            break;
        }
      } else if (pick < 50) {
        const int top = Between(random, 1, kRows);
        con->SetScrollRows(top, std::min(kRows, top + Between(random, 0, 4)));
      } else if (pick < 60) {
        const int row = Between(random, 0, 3) == 0
                            ? kRows
                            : Between(random, con->Text().ScrollTop(), con->Text().ScrollBottom());
        con->MoveCursor(row, Between(random, 1, kCols), Between(random, 0, 1),
                        Between(random, 0, 13));
      } else if (pick < 65) {
        con->SetColor(Between(random, 0, graphics ? 15 : 31), Between(random, 0, 15));
      } else if (pick < 70 && graphics) {
        const int x = Between(random, 0, 600), y = Between(random, 0, 300);
        con->DrawBox(x, y, x + Between(random, 0, 80), y + Between(random, 0, 60),
                     Between(random, 0, 15), std::nullopt, Between(random, 0, 1) == 0);
      } else if (pick < 72 && graphics) {
        const int x = Between(random, 1, 500), y = Between(random, 1, 250);
        con->SetViewport(x, y, x + Between(random, 1, 100), y + Between(random, 1, 80),
                         Between(random, 0, 15), Between(random, 0, 15));
      } else if (pick < 74) {
        std::array<std::uint8_t, kImageBytes> image = con->Text().Image();
        image[static_cast<std::size_t>(Between(random, 0, kImageBytes - 1))] ^= 0x41;
        con->LoadTextImage(image);
      } else if (pick < 77) {
        con->SetScreenMode(Between(random, 0, 1) == 0 ? 0 : 9);
      } else if (pick < 78) {
        con->RunCommand("true");
      } else {
        con->Present();
      }
      if (host->Presents() == presents) continue;
      ASSERT_EQ(host->Presents(), presents + 1) << "seed " << seed << " step " << step;
      presents = host->Presents();
      const std::string where = "seed " + std::to_string(seed) + " step " + std::to_string(step);
      if (con->ScreenMode() == 9) {
        const GraphicsScreen& now = host->LastPresentedGraphics();
        const PixelDamage& damage = host->LastGraphicsDamage();
        for (int y = 0; y < kPixelHeight; ++y) {
          for (int x = 0; x < kPixelWidth; ++x) {
            const bool differs = !*shown_graphics || (*shown_graphics)->At(x, y) != now.At(x, y);
            ASSERT_TRUE(!differs || (damage.Area() && damage.Area()->Contains(x, y)))
                << where << " pixel " << x << "," << y;
          }
        }
        *shown_graphics = now;
      } else {
        const TextScreen& now = host->LastPresented();
        const ScreenDamage& damage = host->LastDamage();
        for (int row = 1; row <= kRows; ++row) {
          for (int col = 1; col <= kCols; ++col) {
            const bool differs = !shown_text ||
                                 shown_text->CharAt(row, col) != now.CharAt(row, col) ||
                                 shown_text->ColorAt(row, col) != now.ColorAt(row, col);
            ASSERT_TRUE(!differs || damage.Covers(row, col))
                << where << " row " << row << " col " << col;
          }
        }
        shown_text = now;
      }
    }
  }
}

}  // namespace
}  // namespace console
