#pragma once

#include <memory>

#include "console/graphics_screen.h"
#include "hosts/terminal/cell_styles.h"
#include "hosts/terminal/color_map.h"
#include "hosts/terminal/half_block_grid.h"

namespace console {

// Draws the graphics screen over the whole terminal through the terminal library: the
// picture scaled into half blocks as large as the terminal allows, only the cells that
// changed since the last paint (scaled again only where the console's damage lies), the
// cursor hidden, one refresh per paint. A terminal smaller
// than 80 x 25 gets the size notice instead, until it is large enough again.
class GraphicsPainter {
 public:
  // Draws with these styles, which must outlive the painter, at this color depth.
  GraphicsPainter(const CellStyles& styles, ColorDepth depth);

  // Shows this screen. `damage` holds every pixel in which it may differ from the screen
  // given to the last paint (see Host::Present).
  void Paint(const GraphicsScreen& screen, const PixelDamage& damage);
  // Shows the last painted screen again, scaled to the terminal's present size: after
  // Invalidate() all of it.
  void Repaint();
  // The terminal no longer shows what was painted (resize, resume, a program that ran, the
  // text screen drawn over it): the next paint draws everything.
  void Invalidate();

 private:
  void Draw(int rows, int cols, const PixelDamage& damage);
  void DrawCell(int row, int col, HalfBlock cell);

  const CellStyles& styles_;
  ColorDepth depth_;
  std::unique_ptr<GraphicsScreen> last_;  // the last screen painted (224 000 bytes)
  HalfBlockGrid shown_;                   // what the terminal shows; empty when not valid
  int notice_rows_ = 0;                   // size the notice was drawn for (0: no notice shown)
  int notice_cols_ = 0;
};

}  // namespace console
