// SPDX-License-Identifier: MIT
#include "console/graphics_screen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "console/fatal_error.h"
#include "console/vocabulary.h"

namespace console {
namespace {

constexpr double kLowestCoordinate = -32768;
constexpr double kHighestCoordinate = 32767;
constexpr int kSolid = 0xFFFF;
// Beyond this distance from the screen a coordinate clips as if it were this far: far enough
// that every clipping decision is the same, near enough for plain integer arithmetic.
constexpr double kFarAway = 1LL << 40;

// A viewport corner rounded to the nearest pixel, halves away from zero; the viewport lies on
// the screen, so a corner beyond 16 bits is refused like any corner off the screen.
int Pixel(std::string_view operation, double value) {
  if (!(value >= kLowestCoordinate && value <= kHighestCoordinate)) {
    Refuse(operation, "coordinate " + ValueText(value) + " is outside -32768 to 32767");
  }
  return static_cast<int>(std::lround(value));
}

// A drawing coordinate, however far outside the screen: where it clips (`at`, in screen
// pixels, the viewport's origin added) and its place in the 16-pixel cycle of the style mask
// (`phase`, 0-15), both exact for every finite double.
struct Coordinate {
  double rounded = 0;  // the coordinate as given, rounded to the nearest pixel
  long long at = 0;
  int phase = 0;
};

Coordinate ToCoordinate(std::string_view operation, double value, int origin) {
  if (std::isnan(value)) Refuse(operation, "coordinate nan is not a number");
  if (std::isinf(value)) Refuse(operation, "coordinate " + ValueText(value) + " is not finite");
  Coordinate c;
  c.rounded = std::round(value);  // halves away from zero
  c.at = static_cast<long long>(std::clamp(c.rounded, -kFarAway, kFarAway)) + origin;
  const int phase = static_cast<int>(std::fmod(c.rounded, 16.0)) + origin % 16;
  c.phase = ((phase % 16) + 16) % 16;
  return c;
}

// (a - b) mod 16 for phases and small values.
int Cycle(long long value) { return static_cast<int>(((value % 16) + 16) % 16); }

// A drawing color: above white (15) drawn in white, below 0 refused.
std::uint8_t DrawingColor(std::string_view operation, int color) {
  if (color < 0) Refuse(operation, "color " + std::to_string(color) + " is below 0");
  return static_cast<std::uint8_t>(std::min(color, color::kWhite));
}

bool OnScreen(int x, int y) { return PixelRect{}.Contains(x, y); }

// The part of `area` inside `clip`, if any.
std::optional<PixelRect> Clipped(const PixelRect& area, const PixelRect& clip) {
  const PixelRect part{std::max(area.x1, clip.x1), std::max(area.y1, clip.y1),
                       std::min(area.x2, clip.x2), std::min(area.y2, clip.y2)};
  if (part.x1 > part.x2 || part.y1 > part.y2) return std::nullopt;
  return part;
}

// The pixels of a text cell; row 1-25, col 1-80.
PixelRect CellArea(int row, int col) {
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  return {x0, y0, x0 + kCellWidth - 1, y0 + kCellHeight - 1};
}

}  // namespace

void PixelDamage::Add(const PixelRect& area) {
  if (!area_) {
    area_ = area;
    return;
  }
  area_ = PixelRect{std::min(area_->x1, area.x1), std::min(area_->y1, area.y1),
                    std::max(area_->x2, area.x2), std::max(area_->y2, area.y2)};
}

PixelDamage GraphicsScreen::TakeDamage() { return std::exchange(damage_, PixelDamage()); }

void GraphicsScreen::Reset() {
  pixels_.fill(0);
  viewport_ = PixelRect{};
  damage_.Add(PixelRect{});
}

void GraphicsScreen::SetViewport(double x1, double y1, double x2, double y2,
                                 std::optional<int> fill, std::optional<int> border) {
  constexpr std::string_view kOperation = "SetViewport";
  int left = Pixel(kOperation, x1), top = Pixel(kOperation, y1);
  int right = Pixel(kOperation, x2), bottom = Pixel(kOperation, y2);
  for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, bottom}}) {
    if (!OnScreen(x, y)) {
      Refuse(kOperation, "corner (" + std::to_string(x) + ", " + std::to_string(y) +
                             ") is off the screen 0-639 x 0-349");
    }
  }
  if (left == right) Refuse(kOperation, "both corners have x " + std::to_string(left));
  if (top == bottom) Refuse(kOperation, "both corners have y " + std::to_string(top));
  const std::optional<std::uint8_t> fill_color =
      fill ? std::optional(DrawingColor(kOperation, *fill)) : std::nullopt;
  const std::optional<std::uint8_t> border_color =
      border ? std::optional(DrawingColor(kOperation, *border)) : std::nullopt;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);

  viewport_ = PixelRect{left, top, right, bottom};
  if (fill_color) {
    for (int y = top; y <= bottom; ++y) {
      std::fill_n(pixels_.begin() + Index(left, y), right - left + 1, *fill_color);
    }
    damage_.Add(viewport_);
  }
  if (border_color) {
    // One pixel outside the viewport, clipped to the screen, not to the viewport.
    const auto set = [&](int x, int y) {
      if (OnScreen(x, y)) pixels_[Index(x, y)] = *border_color;
    };
    for (int x = left - 1; x <= right + 1; ++x) {
      set(x, top - 1);
      set(x, bottom + 1);
    }
    for (int y = top - 1; y <= bottom + 1; ++y) {
      set(left - 1, y);
      set(right + 1, y);
    }
    damage_.Add(*Clipped({left - 1, top - 1, right + 1, bottom + 1}, PixelRect{}));
  }
}

void GraphicsScreen::DrawBox(double x1, double y1, double x2, double y2, int color,
                             std::optional<int> style, bool filled) {
  constexpr std::string_view kOperation = "DrawBox";
  Coordinate left = ToCoordinate(kOperation, x1, viewport_.x1);
  Coordinate top = ToCoordinate(kOperation, y1, viewport_.y1);
  Coordinate right = ToCoordinate(kOperation, x2, viewport_.x1);
  Coordinate bottom = ToCoordinate(kOperation, y2, viewport_.y1);
  const std::uint8_t c = DrawingColor(kOperation, color);
  if (style && (*style < -32768 || *style > 0xFFFF)) {
    Refuse(kOperation, "style " + std::to_string(*style) + " is not a 16-bit mask");
  }
  const unsigned mask = static_cast<unsigned>(style.value_or(kSolid)) & 0xFFFFu;
  if (left.rounded > right.rounded) std::swap(left, right);
  if (top.rounded > bottom.rounded) std::swap(top, bottom);

  // Only the part inside the viewport is drawn, however far the box reaches beyond it.
  const long long x_from = std::max<long long>(left.at, viewport_.x1);
  const long long x_to = std::min<long long>(right.at, viewport_.x2);
  const long long y_from = std::max<long long>(top.at, viewport_.y1);
  const long long y_to = std::min<long long>(bottom.at, viewport_.y2);
  if (x_from > x_to || y_from > y_to) return;  // wholly outside the viewport
  damage_.Add(PixelRect{static_cast<int>(x_from), static_cast<int>(y_from), static_cast<int>(x_to),
                        static_cast<int>(y_to)});
  if (filled) {
    for (long long y = y_from; y <= y_to; ++y) {
      for (long long x = x_from; x <= x_to; ++x) {
        pixels_[Index(static_cast<int>(x), static_cast<int>(y))] = c;
      }
    }
    return;
  }
  // The mask runs on from pixel to pixel and edge to edge, clipped pixels included: a pixel's
  // bit is the count of pixels visited before it, modulo 16. Each edge starts at the bit after
  // the last one of the edge before; the width and height count modulo 16 alone.
  const int width = Cycle(right.phase - left.phase + 1);
  const int height = Cycle(bottom.phase - top.phase + 1);
  const auto set = [&](int bit, long long x, long long y) {
    if ((mask >> (15 - bit)) & 1u) pixels_[Index(static_cast<int>(x), static_cast<int>(y))] = c;
  };
  const auto across = [&](int first_bit, long long y) {  // left to right from left.at
    if (y < viewport_.y1 || y > viewport_.y2) return;
    for (long long x = x_from; x <= x_to; ++x) set(Cycle(first_bit + x - left.phase), x, y);
  };
  const auto upwards = [&](int first_bit, long long x) {  // bottom to top from bottom.at
    if (x < viewport_.x1 || x > viewport_.x2) return;
    for (long long y = y_to; y >= y_from; --y) set(Cycle(first_bit + bottom.phase - y), x, y);
  };
  across(0, top.at);
  across(width, bottom.at);
  upwards(Cycle(2 * width), left.at);
  upwards(Cycle(2 * width + height), right.at);
}

int GraphicsScreen::PixelColor(double x, double y) const {
  constexpr std::string_view kOperation = "PixelColor";
  for (const double value : {x, y}) {
    if (std::isnan(value)) Refuse(kOperation, "coordinate nan is not a number");
  }
  // However far outside, a point beyond the viewport has no color there.
  const double px = std::round(x) + viewport_.x1;
  const double py = std::round(y) + viewport_.y1;
  if (!(px >= viewport_.x1 && px <= viewport_.x2 && py >= viewport_.y1 && py <= viewport_.y2)) {
    return -1;
  }
  return pixels_[Index(static_cast<int>(px), static_cast<int>(py))];
}

void GraphicsScreen::DrawGlyph(int row, int col, const std::array<std::uint8_t, kCellHeight>& glyph,
                               int color) {
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  const auto c = static_cast<std::uint8_t>(color);
  for (int dy = 0; dy < kCellHeight; ++dy) {
    for (int dx = 0; dx < kCellWidth; ++dx) {
      const bool lit = (glyph[dy] >> (kCellWidth - 1 - dx)) & 1u;
      pixels_[Index(x0 + dx, y0 + dy)] = lit ? c : 0;
    }
  }
  damage_.Add(CellArea(row, col));
}

void GraphicsScreen::CopyCell(const GraphicsScreen& from, int from_row, int to_row, int col) {
  const int x0 = (col - 1) * kCellWidth;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    const auto source = from.pixels_.begin() + Index(x0, (from_row - 1) * kCellHeight + dy);
    std::copy_n(source, kCellWidth, pixels_.begin() + Index(x0, (to_row - 1) * kCellHeight + dy));
  }
  damage_.Add(CellArea(to_row, col));
}

}  // namespace console
