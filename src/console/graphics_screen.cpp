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

// A coordinate rounded to the nearest pixel, halves away from zero.
int Pixel(std::string_view operation, double value) {
  if (!(value >= kLowestCoordinate && value <= kHighestCoordinate)) {
    Refuse(operation, "coordinate " + ValueText(value) + " is outside -32768 to 32767");
  }
  return static_cast<int>(std::lround(value));
}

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

void GraphicsScreen::Plot(int x, int y, std::uint8_t color) {
  if (viewport_.Contains(x, y)) pixels_[Index(x, y)] = color;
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
  int left = Pixel(kOperation, x1) + viewport_.x1, top = Pixel(kOperation, y1) + viewport_.y1;
  int right = Pixel(kOperation, x2) + viewport_.x1, bottom = Pixel(kOperation, y2) + viewport_.y1;
  const std::uint8_t c = DrawingColor(kOperation, color);
  if (style && (*style < -32768 || *style > 0xFFFF)) {
    Refuse(kOperation, "style " + std::to_string(*style) + " is not a 16-bit mask");
  }
  const unsigned mask = static_cast<unsigned>(style.value_or(kSolid)) & 0xFFFFu;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (const auto area = Clipped({left, top, right, bottom}, viewport_)) damage_.Add(*area);

  if (filled) {
    for (int y = std::max(top, viewport_.y1); y <= std::min(bottom, viewport_.y2); ++y) {
      for (int x = std::max(left, viewport_.x1); x <= std::min(right, viewport_.x2); ++x) {
        pixels_[Index(x, y)] = c;
      }
    }
    return;
  }
  // The mask runs on from pixel to pixel and edge to edge; a clipped pixel still takes its bit.
  int bit = 0;
  const auto visit = [&](int x, int y) {
    if ((mask >> (15 - bit)) & 1u) Plot(x, y, c);
    bit = (bit + 1) % 16;
  };
  for (int x = left; x <= right; ++x) visit(x, top);
  for (int x = left; x <= right; ++x) visit(x, bottom);
  for (int y = bottom; y >= top; --y) visit(left, y);
  for (int y = bottom; y >= top; --y) visit(right, y);
}

int GraphicsScreen::PixelColor(double x, double y) const {
  constexpr std::string_view kOperation = "PixelColor";
  const int px = Pixel(kOperation, x) + viewport_.x1;
  const int py = Pixel(kOperation, y) + viewport_.y1;
  if (!viewport_.Contains(px, py)) return -1;
  return pixels_[Index(px, py)];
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
