#pragma once

#include <cstdint>
#include <optional>

#include "console/hosts/terminal/cell_styles.h"
#include "console/hosts/terminal/colour_map.h"
#include "console/text_screen.h"

namespace console {

// Draws the text screen at the top left of the terminal through the terminal library: only
// the cells that changed since the last paint (or whose blink phase changed), the cursor
// where the screen shows it, and one refresh per paint. A terminal smaller than 80 x 25 gets
// a centred notice instead, until it is large enough again.
class ScreenPainter {
 public:
  // Draws with these styles, which must outlive the painter.
  explicit ScreenPainter(const CellStyles& styles);

  // Shows this screen with blinking cells in the given phase.
  void Paint(const TextScreen& screen, bool blink_on);
  // Shows the last painted screen again: after Invalidate() all of it, else only what the
  // blink phase changes.
  void Repaint(bool blink_on);
  // The terminal no longer shows what was painted (resize, resume, a program that ran):
  // the next paint draws everything.
  void Invalidate();

  // Blinking cells are in view, so the blink phase has to be kept up.
  bool BlinkInView() const { return valid_ && any_blinking_; }
  // The last screen painted, if any.
  const std::optional<TextScreen>& Last() const { return last_; }

 private:
  void DrawCell(int row, int col, std::uint8_t ch, std::uint8_t colour, bool blink_on);
  void DrawNotice(int rows, int cols);
  void ShowCursor(bool visible);

  const CellStyles& styles_;
  std::optional<TextScreen> last_;
  bool valid_ = false;    // the terminal shows last_ as painted
  bool blink_on_ = true;  // the phase the blinking cells are drawn in
  bool any_blinking_ = false;
  int notice_rows_ = 0;  // size the notice was drawn for (0: no notice shown)
  int notice_cols_ = 0;
  int cursor_state_ = -1;  // what the cursor was last set to: 0 hidden, 1 shown, -1 unknown
};

}  // namespace console
