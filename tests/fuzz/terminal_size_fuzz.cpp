// SPDX-License-Identifier: MIT
// The sizes a terminal and its pty claim, any values at all: the cells drawn into stay within
// their bounds, a cell taken for real is one to kMostCellPixels pixels each way, and what is
// drawn for them (the size notice, the symbols' fit, the picture as sixels or in the kitty
// protocol, whole or in part, in tiles of any claimed sixel limit) is drawn without a fault
// and in a buffer of bounded size.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz_support.h"
#include "hosts/terminal/pixel_view.h"
#include "hosts/terminal/size_notice.h"
#include "hosts/terminal/symbol_view.h"
#include "hosts/terminal/terminal_size.h"
#include "hosts/terminal/terminal_strings.h"

namespace {

using namespace hosts::terminal;

// The input read as a run of numbers; zeros once it is used up.
class Claims {
 public:
  Claims(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  long long Next(int bytes) {
    unsigned long long value = 0;
    for (int k = 0; k < bytes; ++k) value = value << 8 | (at_ < size_ ? data_[at_++] : 0U);
    if (bytes == 4) return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    return static_cast<long long>(value);
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

const ControlStrings& Strings() {
  static const ControlStrings strings =
      *test_support::StringsOf("xterm-256color", ColorDepth::kCube);
  return strings;
}

void ExpectSaneCell(const CellPixels& cell) {
  fuzz::Expect(cell == CellPixels{} || (cell.width >= 1 && cell.width <= kMostCellPixels &&
                                        cell.height >= 1 && cell.height <= kMostCellPixels),
               "a cell outside the bounds taken for real");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Claims claims(data, size);
  // The pty's four numbers are 16 bits each; the terminal's answers any 32-bit number.
  const long long pty_rows = claims.Next(2), pty_cols = claims.Next(2);
  const long long pty_width = claims.Next(2), pty_height = claims.Next(2);
  const long long answer_width = claims.Next(4), answer_height = claims.Next(4);
  const long long sixel_width = claims.Next(4), sixel_height = claims.Next(4);
  const long long mode = claims.Next(1);

  const int rows = DrawnRows(pty_rows), cols = DrawnCols(pty_cols);
  fuzz::Expect(rows >= 1 && rows <= kMostDrawnRows && cols >= 1 && cols <= kMostDrawnCols,
               "cells drawn beyond the bounds");
  CellPixels cell = CellOfArea(pty_width, pty_height, pty_cols, pty_rows);
  ExpectSaneCell(cell);
  if (!cell.Known())
    cell = (mode & 1) != 0 ? CellOfClaim(answer_width, answer_height)
                           : CellOfArea(answer_width, answer_height, cols, rows);
  ExpectSaneCell(cell);

  if (rows < console::kRows || cols < console::kCols) {
    const CellPicture notice = SizeNoticePicture(rows, cols);
    fuzz::Expect(notice.Rows() == rows && notice.Cols() == cols, "a notice of another size");
    return 0;
  }
  const double aspect = cell.Known() ? static_cast<double>(cell.height) / cell.width : 2.0;
  const CellFit fit = FitCells(rows, cols, aspect);
  fuzz::Expect(fit.top >= 0 && fit.left >= 0 && fit.rows >= 1 && fit.cols >= 1 &&
                   fit.top + fit.rows <= rows && fit.left + fit.cols <= cols,
               "the symbols' fit outside the terminal");
  if (!PixelsFit(rows, cols, cell)) return 0;
  fuzz::Expect(static_cast<long long>(rows) * cell.height * cols * cell.width <= kMostAreaPixels,
               "pixels drawn in an area beyond the bound");

  static std::FILE* const file = std::tmpfile();
  std::rewind(file);
  fuzz::Expect(ftruncate(fileno(file), 0) == 0, "the scratch file cannot be emptied");
  TerminalWriter writer(fileno(file), Strings());
  const GlyphEncoder glyphs(true);
  PixelView view((mode & 2) != 0 ? GraphicsMode::kKitty : GraphicsMode::kSixel, ColorDepth::kCube,
                 glyphs);
  view.LimitSixels(SixelLimit(sixel_width), SixelLimit(sixel_height));
  console::GraphicsScreen screen;
  screen.DrawBox(0, 0, console::kPixelWidth - 1, console::kPixelHeight - 1, console::color::kYellow,
                 std::nullopt, false);
  const TerminalGeometry geometry{rows, cols, cell.width, cell.height};
  view.Draw(screen, console::PixelDamage::Everything(), true, geometry, console::Nanos{}, writer);
  // A change of any part, once the interval has passed.
  const int x = static_cast<int>(answer_width & 0x1FF) % console::kPixelWidth;
  const int y = static_cast<int>(answer_height & 0x1FF) % console::kPixelHeight;
  screen.DrawBox(x, y, x, y, console::color::kWhite, std::nullopt, true);
  console::PixelDamage damage;
  damage.Add(console::PixelRect{x, y, x, y});
  view.Draw(screen, damage, false, geometry, PixelView::kInterval, writer);
  writer.Flush();
  return 0;
}
