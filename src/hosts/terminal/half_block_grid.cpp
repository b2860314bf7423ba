#include "hosts/terminal/half_block_grid.h"

#include <algorithm>
#include <array>
#include <utility>

namespace console {
namespace {

// The span of screen pixels that part `index` of `parts` equal parts of `length` pixels
// covers: [first, last). At least one pixel, also when the parts are finer than the pixels.
struct Span {
  int first = 0;
  int last = 0;
};
Span SpanOf(int index, int parts, int length) {
  const int first = index * length / parts;
  const int last = std::max(first + 1, (index + 1) * length / parts);
  return {first, std::min(last, length)};
}

// The color other than 0 that most pixels of the area have (the higher one on a tie), or 0.
std::uint8_t AreaColor(const GraphicsScreen& screen, Span xs, Span ys) {
  std::array<int, 16> count{};
  for (int y = ys.first; y < ys.last; ++y) {
    for (int x = xs.first; x < xs.last; ++x) ++count[screen.At(x, y) & 15];
  }
  std::uint8_t best = 0;
  int most = 0;
  for (int color = 15; color >= 1; --color) {
    if (count[static_cast<std::size_t>(color)] > most) {
      best = static_cast<std::uint8_t>(color);
      most = count[static_cast<std::size_t>(color)];
    }
  }
  return best;
}

}  // namespace

PictureFit FitPicture(int rows, int cols) {
  PictureFit fit;
  const int half_rows = 2 * rows;
  if (4 * half_rows <= 3 * cols) {  // the height decides
    fit.height = half_rows;
    fit.width = (8 * half_rows + 3) / 6;  // 4/3 of the height, rounded
  } else {                                // the width decides
    fit.width = cols;
    fit.height = std::min(half_rows, (6 * cols + 4) / 8);  // 3/4 of the width, rounded
  }
  fit.width = std::max(1, std::min(fit.width, cols));
  fit.height = std::max(1, fit.height);
  fit.left = (cols - fit.width) / 2;
  fit.top = (half_rows - fit.height) / 2;
  return fit;
}

HalfBlockGrid ScaleToHalfBlocks(const GraphicsScreen& screen, int rows, int cols) {
  HalfBlockGrid grid;
  grid.rows = rows;
  grid.cols = cols;
  grid.cells.resize(static_cast<std::size_t>(rows * cols));
  RescaleArea(screen, PixelRect{}, grid);
  return grid;
}

CellBlock RescaleArea(const GraphicsScreen& screen, const PixelRect& area, HalfBlockGrid& grid) {
  const PictureFit fit = FitPicture(grid.rows, grid.cols);
  // The parts whose pixels overlap the area; the spans only grow with the index.
  const auto overlapping = [](int parts, int length, int low, int high) {
    int first = parts, last = -1;
    for (int index = 0; index < parts; ++index) {
      const Span span = SpanOf(index, parts, length);
      if (span.first > high || span.last <= low) continue;
      first = std::min(first, index);
      last = index;
    }
    return std::pair{first, last};
  };
  const auto [k1, k2] = overlapping(fit.width, kPixelWidth, area.x1, area.x2);
  const auto [h1, h2] = overlapping(fit.height, kPixelHeight, area.y1, area.y2);
  if (k1 > k2 || h1 > h2) return CellBlock{};
  std::vector<Span> columns(static_cast<std::size_t>(k2 - k1 + 1));
  for (int k = k1; k <= k2; ++k) {
    columns[static_cast<std::size_t>(k - k1)] = SpanOf(k, fit.width, kPixelWidth);
  }
  for (int h = h1; h <= h2; ++h) {
    const Span ys = SpanOf(h, fit.height, kPixelHeight);
    const int half_row = fit.top + h;
    const int row = half_row / 2;
    for (int k = k1; k <= k2; ++k) {
      const std::uint8_t color = AreaColor(screen, columns[static_cast<std::size_t>(k - k1)], ys);
      HalfBlock& cell = grid.cells[static_cast<std::size_t>(row * grid.cols + fit.left + k)];
      (half_row % 2 == 0 ? cell.upper : cell.lower) = color;
    }
  }
  return {(fit.top + h1) / 2, fit.left + k1, (fit.top + h2) / 2, fit.left + k2};
}

HalfBlockLook LookOfHalfBlock(HalfBlock cell, ColorDepth depth) {
  const int upper = cell.upper & 15;
  const int lower = cell.lower & 15;
  if (depth == ColorDepth::kNone) {
    constexpr std::array<char32_t, 4> kBlocks = {U' ', kLowerHalf, kUpperHalf, kFullBlock};
    return {kBlocks[static_cast<std::size_t>((upper != 0 ? 2 : 0) + (lower != 0 ? 1 : 0))], 7, 0};
  }
  const bool dark_backgrounds_only = depth == ColorDepth::kEight;
  if (upper == lower) {
    if (dark_backgrounds_only && upper >= 8) return {kFullBlock, upper, 0};
    return {U' ', upper == 7 ? 0 : 7, upper};  // the foreground only picks a pair that exists
  }
  if (dark_backgrounds_only && upper < 8 && lower >= 8) return {kLowerHalf, lower, upper};
  return {kUpperHalf, upper, lower};
}

}  // namespace console
