#pragma once

#include <memory>

#include "console/graphics_screen.h"
#include "hosts/terminal/color_map.h"
#include "hosts/terminal/glyph_encoder.h"
#include "hosts/terminal/half_block_grid.h"
#include "hosts/terminal/terminal_picture.h"

namespace console {

// The graphics screen as terminal cells: the picture scaled into half blocks as large as the
// terminal allows, scaled again only where the console's damage lies.
class GraphicsView {
 public:
  // Draws at this depth with these glyphs, which must outlive the view.
  GraphicsView(ColorDepth depth, const GlyphEncoder& glyphs);

  // Draws `screen` into `picture`. Unless `fresh`, the picture holds what the last Draw left
  // there, and `damage` holds every pixel in which `screen` may differ from the last one.
  void Draw(const GraphicsScreen& screen, const PixelDamage& damage, bool fresh, Picture& picture);
  // Keeps `screen` as the last one without drawing it (the terminal shows something else).
  void Remember(const GraphicsScreen& screen);
  // The last screen drawn or remembered, if any.
  const GraphicsScreen* Last() const { return last_.get(); }

 private:
  void DrawCell(int row, int col, HalfBlock cell, Picture& picture) const;

  ColorDepth depth_;
  const GlyphEncoder& glyphs_;
  std::unique_ptr<GraphicsScreen> last_;  // the last screen drawn (224 000 bytes)
  HalfBlockGrid shown_;                   // what the picture holds
};

}  // namespace console
