// SPDX-License-Identifier: MIT
// How long the terminal host takes to draw the text screen (with its own control strings) and
// the graphics screen (through the terminal library), and how many bytes it sends. The library runs
// on a real terminal description (xterm-256color, 80 x 25) but writes into a scratch file instead
// of a terminal, so the figures are the host's and the library's own work, without the terminal.
#include <benchmark/benchmark.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "console/font.h"
#include "hosts/headless/headless_session.h"
#include "hosts/terminal/color_map.h"
#include "hosts/terminal/control_strings.h"
#include "hosts/terminal/glyph_encoder.h"
#include "hosts/terminal/painter.h"
#include "hosts/terminal/pixel_image.h"
#include "hosts/terminal/symbol_view.h"
#include "hosts/terminal/text_view.h"
#include "rules/game_state.h"
#include "screens/board.h"
#include "screens/intro.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace {

using console::TextScreen;

// The terminal host's drawing on the xterm-256color description at 80 x 25 in a UTF-8 locale:
// the views fill the picture, the painter turns it into bytes, which are counted and dropped.
class ScratchTerminal {
 public:
  ScratchTerminal() : glyphs_(true) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    int error = 0;
    if (setupterm("xterm-256color", STDERR_FILENO, &error) != OK) {
      throw std::runtime_error("no xterm-256color terminal description");
    }
    strings_ = hosts::terminal::ControlStrings::OfCurrentTerminal(
        hosts::terminal::ColorDepth::kCube, 38400);
  }
  const hosts::terminal::GlyphEncoder& Glyphs() const { return glyphs_; }
  hosts::terminal::ColorDepth Depth() const { return hosts::terminal::ColorDepth::kCube; }
  // Paints the picture, counting the bytes.
  void Show(const hosts::terminal::CellPicture& picture) {
    out_.clear();
    hosts::terminal::Paint(state_, picture, strings_, out_);
    written_ += static_cast<long>(out_.size());
    benchmark::DoNotOptimize(out_.data());
  }
  void Forget() { state_.Forget(); }
  long Written() const { return written_; }
  void Rewind() { written_ = 0; }

 private:
  hosts::terminal::GlyphEncoder glyphs_;
  hosts::terminal::ControlStrings strings_;
  hosts::terminal::TerminalState state_;
  std::string out_;
  long written_ = 0;
};

// The board as a new game shows it, waiting for the player's name.
TextScreen Board() {
  hosts::headless::HeadlessSession s([](console::Console& con) {
    rules::GameState game;
    screens::DrawBoard(con, game);
  });
  s.RunUntilWaiting();
  return s.Screen();
}

// The intro's picture, fully drawn.
console::GraphicsScreen IntroPicture() {
  hosts::headless::HeadlessSession s([](console::Console& con) {
    rules::GameState game;
    float result = 0;
    screens::ShowIntro(con, game, result);
  });
  s.RunFor(std::chrono::seconds(2));
  return s.Host().LastPresentedGraphics();
}

// A screen full of text: every cell a different letter from the one before, the color
// changing every five cells, so the library can neither repeat nor erase runs. `shift`
// gives another such screen in which every cell differs.
TextScreen FullOfText(int shift) {
  TextScreen screen;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      const int cell = (row - 1) * console::kCols + (col - 1) + shift;
      const auto ch = static_cast<std::uint8_t>('!' + cell % 94);
      const auto color = static_cast<std::uint8_t>(0x0F + (cell / 5 % 7) * 0x10);
      screen.SetCell(row, col, ch, color);
    }
  }
  screen.MoveTo(5, 16);
  return screen;
}

// What a clock tick writes on the board: the time of day in row 4, columns 52 to 59.
console::ScreenDamage TickDamage() {
  console::ScreenDamage damage;
  for (int col = 52; col <= 59; ++col) damage.MarkCell(4, col);
  return damage;
}

void CountBytes(benchmark::State& state, ScratchTerminal& terminal, long frames) {
  state.counters["bytes_per_frame"] =
      static_cast<double>(terminal.Written()) / static_cast<double>(frames);
}

// Runs `paint(frame)` once per benchmark iteration and counts the bytes written, taking the
// terminal's output away every `batch` frames outside the timing.
template <typename Paint>
void PaintFrames(benchmark::State& state, ScratchTerminal& terminal, long batch, Paint paint) {
  long frames = 0;
  for (auto _ : state) {
    paint(frames);
    ++frames;
    if (frames % batch == 0) {
      state.PauseTiming();
      CountBytes(state, terminal, batch);
      terminal.Rewind();
      state.ResumeTiming();
    }
  }
  if (frames < batch) CountBytes(state, terminal, frames);
}

// Every cell of a screen full of text changes from one frame to the next: the most a paint
// of the text screen can have to do.
void BM_TextEveryCellChanged(benchmark::State& state) {
  ScratchTerminal terminal;
  hosts::terminal::TextView view(terminal.Depth(), terminal.Glyphs());
  hosts::terminal::CellPicture picture(console::kRows, console::kCols);
  const TextScreen screens[2] = {FullOfText(0), FullOfText(1)};
  const console::ScreenDamage every_cell = console::ScreenDamage::Everything();
  view.Draw(screens[1], every_cell, true, true, picture);
  terminal.Show(picture);
  terminal.Rewind();
  PaintFrames(state, terminal, 1024, [&](long frames) {
    view.Draw(screens[frames % 2], every_cell, true, false, picture);
    terminal.Show(picture);
  });
}
BENCHMARK(BM_TextEveryCellChanged);

// The whole board drawn again, as after a resize or the help viewer: clear, every cell.
void BM_TextBoardRedrawnWhole(benchmark::State& state) {
  ScratchTerminal terminal;
  hosts::terminal::TextView view(terminal.Depth(), terminal.Glyphs());
  const TextScreen board = Board();
  hosts::terminal::CellPicture picture(console::kRows, console::kCols);
  view.Draw(board, console::ScreenDamage::Everything(), true, true, picture);
  terminal.Show(picture);
  terminal.Rewind();
  PaintFrames(state, terminal, 1024, [&](long) {
    terminal.Forget();
    hosts::terminal::CellPicture fresh(console::kRows, console::kCols);
    view.Draw(board, console::ScreenDamage(), true, true, fresh);
    terminal.Show(fresh);
  });
}
BENCHMARK(BM_TextBoardRedrawnWhole);

// One clock tick on the board: the seconds' digit changes, the cursor goes back to the entry.
void BM_TextClockTick(benchmark::State& state) {
  ScratchTerminal terminal;
  hosts::terminal::TextView view(terminal.Depth(), terminal.Glyphs());
  hosts::terminal::CellPicture picture(console::kRows, console::kCols);
  TextScreen screens[2] = {Board(), Board()};
  for (auto& screen : screens) screen.MoveTo(5, 16);
  const std::uint8_t color = screens[0].ColorAt(4, 52);
  screens[0].SetCell(4, 59, '1', color);
  screens[1].SetCell(4, 59, '2', color);
  const console::ScreenDamage tick = TickDamage();
  view.Draw(screens[1], console::ScreenDamage::Everything(), true, true, picture);
  terminal.Show(picture);
  terminal.Rewind();
  PaintFrames(state, terminal, 4096, [&](long frames) {
    view.Draw(screens[frames % 2], tick, true, false, picture);
    terminal.Show(picture);
  });
}
BENCHMARK(BM_TextClockTick);

// The intro's picture drawn whole in half blocks (a mode change draws everything).
void BM_GraphicsIntroRedrawnWhole(benchmark::State& state) {
  ScratchTerminal terminal;
  hosts::terminal::SymbolView view(terminal.Depth(), terminal.Glyphs(),
                                   hosts::terminal::SymbolSet::kSextants);
  const console::GraphicsScreen intro = IntroPicture();
  const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
  PaintFrames(state, terminal, 16, [&](long) {
    terminal.Forget();
    hosts::terminal::CellPicture fresh(rows, cols);
    view.Draw(intro, console::PixelDamage::Everything(), true, 2.0, fresh);
    terminal.Show(fresh);
  });
}
BENCHMARK(BM_GraphicsIntroRedrawnWhole)->Args({25, 80})->Args({75, 200});

// One cell of text written on the intro's picture (a full block) and taken away again: the
// painter scales again only the half blocks under the damaged pixels. With the argument 1
// the damage is the whole screen, which is the work a paint did before it knew the damage.
void BM_GraphicsOneCellChanged(benchmark::State& state) {
  ScratchTerminal terminal;
  hosts::terminal::SymbolView view(terminal.Depth(), terminal.Glyphs(),
                                   hosts::terminal::SymbolSet::kSextants);
  hosts::terminal::CellPicture picture(console::kRows, console::kCols);
  console::GraphicsScreen pictures[2] = {IntroPicture(), IntroPicture()};
  pictures[1].DrawGlyph(20, 40, console::Glyph(219), 12);
  console::PixelDamage damage;
  damage.Add(console::PixelRect{39 * 8, 19 * 14, 40 * 8 - 1, 20 * 14 - 1});
  if (state.range(0) == 1) damage = console::PixelDamage::Everything();
  view.Draw(pictures[0], console::PixelDamage::Everything(), true, 2.0, picture);
  terminal.Show(picture);
  terminal.Rewind();
  PaintFrames(state, terminal, 1024, [&](long frames) {
    view.Draw(pictures[(frames + 1) % 2], damage, false, 2.0, picture);
    terminal.Show(picture);
  });
}
BENCHMARK(BM_GraphicsOneCellChanged)->Arg(0)->Arg(1);

// The intro's finished picture as pixels for a text area of 800 x 475 pixels (80 x 25 cells
// of 10 x 19): scaled at 4:3 with every PC pixel a block, then encoded as sixels (argument 0)
// or for the kitty protocol (1).
void BM_PixelsIntroWhole(benchmark::State& state) {
  const console::GraphicsScreen intro = IntroPicture();
  const hosts::terminal::PixelFit fit = hosts::terminal::FitPixels(800, 475);
  std::size_t bytes = 0;
  for (auto _ : state) {
    const hosts::terminal::IndexedImage image =
        hosts::terminal::ScaleRegion(intro, fit, 0, 0, 800, 475);
    const std::string out = state.range(0) == 0
                                ? hosts::terminal::EncodeSixel(image)
                                : hosts::terminal::EncodeKitty(image, "a=T,i=1,q=2");
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_PixelsIntroWhole)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The intro up to its finished title on the headless host, whose presents cost nothing: the
// game's own work for the title (about 2400 pixel reads and 4000 boxes), in real time. The
// terminal's figure is tools/bench/intro_timing.py's.
void BM_IntroTitleHeadless(benchmark::State& state) {
  for (auto _ : state) {
    hosts::headless::HeadlessSession s([](console::Console& con) {
      rules::GameState game;
      float result = 0;
      screens::ShowIntro(con, game, result);
    });
    s.RunFor(std::chrono::milliseconds(1));  // the title costs no virtual time; the tunes do
    benchmark::DoNotOptimize(s.Host().LastPresentedGraphics().At(0, 0));
  }
}
BENCHMARK(BM_IntroTitleHeadless)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
