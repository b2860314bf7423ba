// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "console/graphics_screen.h"
#include "console/time_source.h"
#include "hosts/terminal/pixel_image.h"
#include "hosts/terminal/terminal_writer.h"

namespace console {

// How the graphics screen is shown.
enum class GraphicsMode {
  kSymbols,  // in cells: text and libchafa's symbols
  kSixel,    // as pixels in sixels
  kKitty,    // as pixels in the kitty graphics protocol
};

// The terminal's size in cells and the size of one cell in pixels.
struct TerminalGeometry {
  int rows = 25, cols = 80;
  int cell_width = 0, cell_height = 0;  // 0: not known
  bool operator==(const TerminalGeometry&) const = default;
};

// The graphics screen as pixels, the 640 x 350 picture at 4:3 scaled to the terminal's pixel
// size and centred, every PC pixel a uniform block. A change draws only the cells under the
// damage again, at most kInterval apart (about 20 pictures a second); what changes meanwhile
// waits for Due().
class PixelView {
 public:
  static constexpr Nanos kInterval = std::chrono::milliseconds(50);
  static constexpr int kMostChanges = 64;

  // Shows pixels in this mode over cells blank in `black` (the PC's black at the terminal's
  // depth).
  PixelView(GraphicsMode mode, const Pen& black) : mode_(mode), black_(black) {}

  // Shows `screen` through the writer at `now`: all of it when `fresh` (the terminal shows
  // something else), else what `damage` covers, now or once the interval has passed.
  void Draw(const GraphicsScreen& screen, const PixelDamage& damage, bool fresh,
            const TerminalGeometry& geometry, Nanos now, TerminalWriter& writer);
  // The largest sixel image the terminal takes (0: no limit known); larger ones go in tiles.
  void LimitSixels(int width, int height) {
    max_width_ = width;
    max_height_ = height;
  }
  // When a change waits to be sent, if one does.
  std::optional<Nanos> Due() const;
  // Sends what waits, if it is due at `now`.
  void SendDue(Nanos now, TerminalWriter& writer);
  // The bytes that take the pixels away before the cells are drawn again.
  std::string Leave() const;
  // Keeps `screen` as the last one without drawing it.
  void Remember(const GraphicsScreen& screen);
  const GraphicsScreen* Last() const { return last_.get(); }

 private:
  void Send(const PixelRect& area, bool whole, TerminalWriter& writer);
  void SendCells(int row1, int col1, int row2, int col2, bool whole, TerminalWriter& writer);

  GraphicsMode mode_;
  Pen black_;
  std::unique_ptr<GraphicsScreen> last_;
  TerminalGeometry geometry_;
  PixelFit fit_{};
  int area_width_ = 0, area_height_ = 0;  // the pixels the picture is placed in
  PixelDamage waiting_;
  Nanos last_sent_{-kInterval};
  int next_image_ = 1;  // the kitty protocol's next image number
  int max_width_ = 0, max_height_ = 0;
};

}  // namespace console
