// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

#include "console/screen_damage.h"
#include "console/text_screen.h"
#include "hosts/terminal/color_map.h"
#include "hosts/terminal/glyph_encoder.h"
#include "hosts/terminal/terminal_picture.h"

namespace console {

// The pen a cell of PC foreground 0-15 on background 0-7 is drawn with at this depth. Without
// colors the screen's parts stay apart by reverse video and bold: the blue bars (and the
// other light backgrounds) in reverse video, the red banner of the pause and the prompt in
// bold, black and brown (the board) plain with bright foregrounds bold.
Pen PenFor(int fg, int bg, ColorDepth depth);

// The cursor style for the PC's cursor shape: an underline when it starts in the lower half
// of the 14 lines of the cell, else a block.
CursorStyle StyleFor(const CursorShape& shape);

// Where the 80 x 25 screen stands in a picture of `rows` x `cols` (at least 80 x 25): centred,
// as the PC's screen stands in the middle of its monitor; an odd cell left over goes to the
// right and to the bottom.
struct TextOrigin {
  int top = 0, left = 0;
  bool operator==(const TextOrigin&) const = default;
};
TextOrigin CentreText(int rows, int cols);

// The text screen as the terminal shows it: the 80 x 25 cells centred in the picture (see
// CentreText) on the PC's black, in the PC's glyphs and colors, blinking cells in the phase
// given, the cursor where the screen shows it.
class TextView {
 public:
  // Draws at this depth with these glyphs, which must outlive the view.
  TextView(ColorDepth depth, const GlyphEncoder& glyphs);

  // Draws `screen` into `picture`, which must be at least 80 x 25. Unless `fresh`, the picture
  // holds what the last Draw left there, and only the cells `damage` covers (see
  // Host::Present) and, when the phase changed, the blinking ones are drawn again; when
  // `fresh`, the cells around the screen are drawn black too.
  void Draw(const TextScreen& screen, const ScreenDamage& damage, bool blink_on, bool fresh,
            Picture& picture);
  // Keeps `screen` as the last one without drawing it (the terminal shows something else).
  void Remember(const TextScreen& screen);
  // The last screen drawn or remembered.
  const std::optional<TextScreen>& Last() const { return last_; }
  bool AnyBlinking() const { return any_blinking_; }

 private:
  Cell CellOf(std::uint8_t ch, std::uint8_t color, bool blink_on) const;

  ColorDepth depth_;
  const GlyphEncoder& glyphs_;
  std::optional<TextScreen> last_;
  bool blink_on_ = true;
  bool any_blinking_ = false;
};

}  // namespace console
