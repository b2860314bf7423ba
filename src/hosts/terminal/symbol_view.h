// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "console/graphics_screen.h"
#include "console/text_size.h"
#include "hosts/terminal/color_map.h"
#include "hosts/terminal/glyph_encoder.h"
#include "hosts/terminal/terminal_picture.h"
#include "hosts/terminal/text_on_pixels.h"

namespace console {

// Where the 640 x 350 picture goes among the terminal's cells, from 0 at the top left.
struct CellFit {
  int top = 0, left = 0, rows = 0, cols = 0;
  bool operator==(const CellFit&) const = default;
};

// The fit for a terminal of `rows` x `cols` cells (at least 80 x 25) whose cells are
// `cell_aspect` times as tall as wide: the PC monitor's 4:3 as large as fits, centred, but at
// least 80 x 25 cells, so that every text cell of the graphics screen has a cell of its own.
CellFit FitCells(int rows, int cols, double cell_aspect);

// The symbols the pixels are drawn with: those the character set and the terminal's font have.
enum class SymbolSet {
  kAscii,     // blanks and ASCII only: a character set without the block elements
  kBlocks,    // the block elements: half, quarter and eighth blocks and quadrants (every font)
  kSextants,  // and the sextants, for terminals that draw them themselves
};

// The graphics screen as terminal cells: the text that the game wrote on it as real
// characters in their colors on the 80 x 25 grid (each run of text centred in the cells its
// text cells cover), and the pixels around it drawn by libchafa's symbol renderer with the
// finest symbols the terminal shows (see SymbolSet), in the PC's colors at the terminal's depth.
// Only the cells under the console's damage are drawn again; the result is the same as drawing
// everything anew.
class SymbolView {
 public:
  // Draws at this depth with these glyphs (which must outlive the view) and symbols.
  SymbolView(ColorDepth depth, const GlyphEncoder& glyphs, SymbolSet symbols);
  ~SymbolView();
  SymbolView(const SymbolView&) = delete;
  SymbolView& operator=(const SymbolView&) = delete;

  // Draws `screen` into `picture` (at least 80 x 25), its cells `cell_aspect` times as tall as
  // wide. Unless `fresh`, the picture holds what the last Draw left there, and `damage` holds
  // every pixel in which `screen` may differ from the last one.
  void Draw(const GraphicsScreen& screen, const PixelDamage& damage, bool fresh, double cell_aspect,
            Picture& picture);
  // Keeps `screen` as the last one without drawing it (the terminal shows something else).
  void Remember(const GraphicsScreen& screen);
  // The last screen drawn or remembered, if any.
  const GraphicsScreen* Last() const { return last_.get(); }

 private:
  using Run = TextRun;
  struct Block {  // terminal cells, rows top..bottom, columns left..right (inclusive)
    int top = 0, left = 0, bottom = -1, right = -1;
  };
  void ReadText(const PixelRect& area);
  std::vector<Run> Runs() const;
  Block SpanOf(const Run& run) const;
  Block CellsOf(const PixelRect& area) const;
  void RenderSymbols(const Block& block, Picture& picture);
  void PlaceText(const Run& run, Picture& picture) const;
  Pen PenOf(int fg, int bg) const;

  ColorDepth depth_;
  const GlyphEncoder& glyphs_;
  struct Chafa;
  std::unique_ptr<Chafa> chafa_;
  std::unique_ptr<GraphicsScreen> last_;
  ScreenText text_{};
  std::vector<Run> runs_;
  CellFit fit_{};
  int picture_rows_ = 0, picture_cols_ = 0;
};

}  // namespace console
