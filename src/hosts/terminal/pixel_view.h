// SPDX-License-Identifier: MIT
#pragma once

#include <memory>
#include <string>

#include "console/graphics_screen.h"
#include "console/time_source.h"
#include "hosts/terminal/color_map.h"
#include "hosts/terminal/glyph_encoder.h"
#include "hosts/terminal/pixel_image.h"
#include "hosts/terminal/terminal_writer.h"
#include "hosts/terminal/text_on_pixels.h"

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
// size and centred, every PC pixel a uniform block. Where the terminal has fewer pixels than
// the PC, the picture is reduced so that thin lines stay (ReduceRegion), and in sixels the
// text the game wrote on it is shown as the terminal's own characters in its colors, each run
// of text centred on the cells its pixels would cover, so that it stays legible at any size.
// A change draws only the cells under the damage again, at most kInterval apart (about 20
// pictures a second); what changes meanwhile waits for Due().
class PixelView {
 public:
  static constexpr Nanos kInterval = std::chrono::milliseconds(50);
  static constexpr int kMostChanges = 64;

  // Shows pixels in this mode over cells blank in the PC's black at this depth; text as
  // characters in these glyphs, which must outlive the view.
  PixelView(GraphicsMode mode, ColorDepth depth, const GlyphEncoder& glyphs);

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
  // Reads the text of the cells in `area` again; true when its runs changed.
  bool ReadText(const PixelRect& area);
  // The text runs as characters at their cells.
  std::string TextAsCharacters(const ControlStrings& strings) const;

  GraphicsMode mode_;
  ColorDepth depth_;
  const GlyphEncoder& glyphs_;
  Pen black_;
  bool text_as_characters_ = false;  // the picture is reduced, in sixels
  ScreenText text_{};
  std::vector<bool> hidden_;  // the text cells whose pixels give way to characters
  std::vector<TextRun> runs_;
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
