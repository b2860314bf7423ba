/*
 * Turns the graphics screen into cells of a Picture. Draw copies the screen to last_, scales all
 * of it or just the damaged area, and lets DrawCell encode each cell of that block. shown_ holds
 * the grid of the last Draw, so the half blocks outside the damage keep their colors.
 */
#include "hosts/terminal/graphics_view.h"

#include <utility>

#include "hosts/terminal/text_view.h"

namespace console {

GraphicsView::GraphicsView(ColorDepth depth, const GlyphEncoder& glyphs)
    : depth_(depth), glyphs_(glyphs) {}

void GraphicsView::Remember(const GraphicsScreen& screen) {
  if (!last_) {
    last_ = std::make_unique<GraphicsScreen>(screen);
  } else {
    *last_ = screen;
  }
  // An empty grid matches no real picture size, so the next Draw scales and draws everything.
  shown_ = HalfBlockGrid{};
}

void GraphicsView::Draw(const GraphicsScreen& screen, const PixelDamage& damage, bool fresh,
                        Picture& picture) {
  if (!last_) {
    last_ = std::make_unique<GraphicsScreen>(screen);
    fresh = true;
  } else if (!damage.Nothing() || fresh) {
    *last_ = screen;
  }
  const int rows = picture.Rows(), cols = picture.Cols();
  const bool everything = fresh || shown_.rows != rows || shown_.cols != cols;
  HalfBlockGrid grid;
  CellBlock block{0, 0, rows - 1, cols - 1};
  if (everything) {
    grid = ScaleToHalfBlocks(*last_, rows, cols);
  } else {
    if (!damage.Area()) return;
    // Moved out rather than copied; nothing returns before it is put back at the end.
    grid = std::move(shown_);
    block = RescaleArea(*last_, *damage.Area(), grid);
  }
  for (int row = block.top; row <= block.bottom; ++row) {
    for (int col = block.left; col <= block.right; ++col)
      DrawCell(row, col, grid.At(row, col), picture);
  }
  picture.cursor.visible = false;
  shown_ = std::move(grid);
}

void GraphicsView::DrawCell(int row, int col, HalfBlock cell, Picture& picture) const {
  const HalfBlockLook look = LookOfHalfBlock(cell, depth_);
  picture.At(row, col) = Cell::Of(glyphs_.Encode(look.glyph), PenFor(look.fg, look.bg, depth_));
}

}  // namespace console
