// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace console {

inline constexpr int kPixelWidth = 640;   // x 0 (left) to 639
inline constexpr int kPixelHeight = 350;  // y 0 (top) to 349
inline constexpr int kCellWidth = 8;      // a text cell in pixels
inline constexpr int kCellHeight = 14;

// A rectangle of the screen in screen pixels, both corners included (x1 <= x2, y1 <= y2).
struct PixelRect {
  int x1 = 0, y1 = 0, x2 = kPixelWidth - 1, y2 = kPixelHeight - 1;
  bool Contains(int x, int y) const { return x >= x1 && x <= x2 && y >= y1 && y <= y2; }
  bool operator==(const PixelRect&) const = default;
};

// The pixels a run of drawing changed: none, or some inside one rectangle that holds them all.
class PixelDamage {
 public:
  PixelDamage() = default;  // nothing changed
  static PixelDamage Everything() { return PixelDamage(PixelRect{}); }
  // The pixels of `area` may have changed; it lies on the screen.
  void Add(const PixelRect& area);
  // What `later` changed after this.
  void Add(const PixelDamage& later) {
    if (later.area_) Add(*later.area_);
  }
  bool Nothing() const { return !area_; }
  // The rectangle that holds every pixel that may have changed (none when Nothing()).
  const std::optional<PixelRect>& Area() const { return area_; }

 private:
  explicit PixelDamage(const PixelRect& area) : area_(area) {}
  std::optional<PixelRect> area_;
};

// The 640 x 350 graphics screen of the intro: one color 0-15 per pixel, the viewport that
// clips drawing and makes coordinates relative to its top-left corner, and the text cells of
// 8 x 14 pixels. A plain value: copy it, compare it; hosts only read it.
//
// Coordinates are reals, rounded to the nearest pixel (halves away from zero). Drawing and
// reading take any coordinate, however far outside the screen (a coordinate that is not a
// number is refused, and so is an infinite corner of a box); the viewport's corners must lie
// on the screen. Drawing colors above 15 are drawn as 15, negative ones are refused. Refusals
// throw FatalError naming the operation and the value and change nothing. Every drawing
// operation adds the pixels it may have changed to the damage (see PixelDamage) until
// TakeDamage(); the damage is left out of comparisons.
class GraphicsScreen {
 public:
  GraphicsScreen() = default;  // every pixel 0, the viewport the whole screen

  // The state a mode change leaves: every pixel 0, the viewport the whole screen.
  void Reset();

  // SetViewport: corners in screen coordinates, either order. Later drawing is clipped to the
  // rectangle and later coordinates are relative to its top-left corner. A fill color paints
  // the rectangle; a border color draws the box one pixel outside it, clipped to the screen.
  // Refused: corners with equal x or equal y, or a corner off the screen.
  void SetViewport(double x1, double y1, double x2, double y2, std::optional<int> fill,
                   std::optional<int> border);

  // DrawBox: corners relative to the viewport, either order. An outline runs along the top
  // edge left to right, the bottom edge left to right, the left edge bottom to top and the
  // right edge bottom to top, each with both end pixels; every pixel visited takes the next
  // bit of `style`, the most significant first, cycling through the 16 bits from one edge
  // to the next and starting afresh with every call: 1 sets the pixel, 0 leaves it. No style
  // is solid (0xFFFF). A filled box paints the whole rectangle and ignores the style. Only
  // pixels inside the viewport change, and the mask counts the pixels clipped away too, also
  // of corners far outside the screen. Style values -32768 to 65535 (a 16-bit mask).
  void DrawBox(double x1, double y1, double x2, double y2, int color, std::optional<int> style,
               bool filled);

  // PixelColor: the color 0-15 of the pixel at a viewport-relative point, or -1 when the
  // point lies outside the viewport, however far.
  int PixelColor(double x, double y) const;

  // Draws an 8 x 14 glyph (one byte a pixel row, top row first, most significant bit the
  // leftmost pixel) into the text cell at row 1-25, column 1-80: glyph pixels in `color`
  // (0-15), the rest of the cell 0. Text is not clipped to the viewport.
  void DrawGlyph(int row, int col, const std::array<std::uint8_t, kCellHeight>& glyph, int color);
  // Copies the pixels of the text cell at `from_row`, `col` of `from` into the cell at
  // `to_row`, `col` of this screen (the text rows scrolling up); rows 1-25, col 1-80.
  void CopyCell(const GraphicsScreen& from, int from_row, int to_row, int col);

  // --- reading ----------------------------------------------------------------------------
  // The color of a screen pixel (not viewport-relative); x 0-639, y 0-349 (not checked).
  std::uint8_t At(int x, int y) const { return pixels_[Index(x, y)]; }
  const std::array<std::uint8_t, kPixelWidth * kPixelHeight>& Pixels() const { return pixels_; }
  const PixelRect& Viewport() const { return viewport_; }

  // --- damage -----------------------------------------------------------------------------
  // The pixels changed since the damage was last taken (since construction at first).
  const PixelDamage& Damage() const { return damage_; }
  // Returns the damage and starts a new record with nothing changed.
  PixelDamage TakeDamage();

  // The same pixels and viewport; the damage records are not compared.
  bool operator==(const GraphicsScreen& other) const {
    return pixels_ == other.pixels_ && viewport_ == other.viewport_;
  }

 private:
  static int Index(int x, int y) { return y * kPixelWidth + x; }

  std::array<std::uint8_t, kPixelWidth * kPixelHeight> pixels_{};
  PixelRect viewport_{};
  PixelDamage damage_ = PixelDamage::Everything();
};

}  // namespace console
