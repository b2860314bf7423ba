// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/graphics_screen.h"
#include "console/text_screen.h"
#include "console/time_source.h"
#include "hosts/pc_display/pc_palette.h"

namespace console::window {

// The 640 x 350 picture the PC's display shows, three bytes (red, green, blue) a pixel, row
// by row from the top left. A plain value that the window uploads as it is, the web page
// copies onto its canvas, and a screenshot writes as it is.
class PcPicture {
 public:
  static constexpr int kBytes = kPixelWidth * kPixelHeight * 3;

  PcPicture() : rgb_(kBytes) {}  // every pixel black

  // The pixel at x 0-639, y 0-349 (not checked).
  Rgb At(int x, int y) const {
    const std::size_t i = Index(x, y);
    return {rgb_[i], rgb_[i + 1], rgb_[i + 2]};
  }
  void Set(int x, int y, Rgb color) {
    const std::size_t i = Index(x, y);
    rgb_[i] = color.r;
    rgb_[i + 1] = color.g;
    rgb_[i + 2] = color.b;
  }
  const std::uint8_t* Data() const { return rgb_.data(); }
  static constexpr int kPitch = kPixelWidth * 3;  // bytes from one row to the next

  bool operator==(const PcPicture&) const = default;

 private:
  static std::size_t Index(int x, int y) {
    return (static_cast<std::size_t>(y) * kPixelWidth + x) * 3;
  }
  std::vector<std::uint8_t> rgb_;
};

// Which half of their blink the blinking things are in at one moment.
struct BlinkPhase {
  bool cells_shown = true;   // cells with bit 7 of their color byte show their glyph
  bool cursor_shown = true;  // a visible cursor shows its scan lines
  bool operator==(const BlinkPhase&) const = default;
};

// The phase at moment t of the host's monotonic time, on the blink schedule.
BlinkPhase BlinkPhaseAt(Nanos t);

// The next moment after `now` at which the picture of `screen` changes by blinking alone:
// the cursor's next toggle while it blinks (the cells toggle in step with every second one),
// else the cells' next toggle while some cell blinks; none while nothing blinks.
std::optional<Nanos> NextBlinkChange(const TextScreen& screen, Nanos now);

// Draws the text screen as the PC's display does: every cell 8 x 14 pixels (row r, column c
// at x 8(c - 1), y 14(r - 1)), its glyph from the 8 x 14 font in the foreground color (bits
// 0-3 of the color byte) on the background color (bits 4-6). A blinking cell (bit 7) shows
// only its background while `phase.cells_shown` is false. A visible cursor, while
// `phase.cursor_shown`, fills its scan lines from the start to the stop line of the cell
// where it is shown (column 80 while pending) in that cell's foreground color; lines below
// 13 lie outside the cell, and a start line after the stop line shows no cursor.
void RenderText(const TextScreen& screen, BlinkPhase phase, PcPicture& out);

// Turns `out`, the picture of the text screen `before` in phase `drawn`, into that of `screen`
// in `phase` by drawing only what can have changed: the cells `damage` covers (the damage from
// `before` to `screen`, see Host::Present), the blinking cells when the cells' phase changed,
// and the cell of the cursor as it was and as it is. Returns the pixels drawn.
PixelDamage UpdateText(const TextScreen& before, BlinkPhase drawn, const TextScreen& screen,
                       const ScreenDamage& damage, BlinkPhase phase, PcPicture& out);

// Draws the graphics screen pixel for pixel in the 16 colors.
void RenderGraphics(const GraphicsScreen& screen, PcPicture& out);
// Draws only the pixels of `area`.
void RenderGraphics(const GraphicsScreen& screen, const PixelRect& area, PcPicture& out);

// Whether the picture of this text screen changes with the cells' blink (some cell blinks)
// and with the cursor's (the cursor is visible with at least one scan line in its cell).
bool CellsBlink(const TextScreen& screen);
bool CursorBlinks(const TextScreen& screen);

}  // namespace console::window
