#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "hosts/terminal/cell_styles.h"
#include "hosts/terminal/color_map.h"
#include "hosts/terminal/terminal_writer.h"
#include "console/text_screen.h"

namespace console {

// Draws the text screen at the top left of the terminal with its own control strings: only
// the cells that changed since the last paint (or whose blink phase changed), looked for only
// among the cells the console's damage covers, colors only
// where they differ from what the terminal already draws with, the cursor where the screen
// shows it, all in one write per paint. The terminal library is left out of these paints; it
// clears the terminal before a paint of everything and draws the centred notice that a
// terminal smaller than 80 x 25 gets instead, until it is large enough again.
class ScreenPainter {
 public:
  // Draws with these styles, which must outlive the painter, to the terminal's descriptor
  // `fd` (the one the terminal library writes to).
  ScreenPainter(const CellStyles& styles, int fd);

  // Shows this screen with blinking cells in the given phase. `damage` covers every cell in
  // which it may differ from the screen given to the last paint (see Host::Present).
  void Paint(const TextScreen& screen, const ScreenDamage& damage, bool blink_on);
  // Shows the last painted screen again: after Invalidate() all of it, else only what the
  // blink phase changes.
  void Repaint(bool blink_on);
  // The terminal no longer shows what was painted (resize, resume, a program that ran):
  // the next paint draws everything.
  void Invalidate();
  // The terminal library draws next or hands the terminal back (the graphics screen, a
  // suspension, a program, the end): the terminal gets the plain pen and the hidden cursor
  // the library believes it has, the library's next refresh draws everything, and so does
  // the next paint.
  void Release();

  // Blinking cells are in view, so the blink phase has to be kept up.
  bool BlinkInView() const { return valid_ && any_blinking_; }
  // The last screen painted, if any.
  const std::optional<TextScreen>& Last() const { return last_; }

 private:
  void ClearThroughLibrary();
  void KeepLibraryQuiet();
  // The encoded glyph and the pen (index into pens_) a cell is drawn with.
  void Describe(std::uint8_t ch, std::uint8_t color, bool blink_on, std::string& glyph,
                std::size_t& pen) const;
  void DrawNotice(int rows, int cols);

  std::array<Pen, 16 * 8> pens_{};  // foreground 0-15, background 0-7
  TerminalWriter writer_;
  int fd_;
  bool skip_last_cell_ = false;  // the terminal scrolls after a glyph in its last cell
  std::optional<TextScreen> last_;
  bool drawn_ = false;    // painted since the library last drew
  bool valid_ = false;    // the terminal shows last_ as painted
  bool blink_on_ = true;  // the phase the blinking cells are drawn in
  bool any_blinking_ = false;
  int notice_rows_ = 0;  // size the notice was drawn for (0: no notice shown)
  int notice_cols_ = 0;
};

}  // namespace console
