// SPDX-License-Identifier: MIT
#include "hosts/terminal/pixel_view.h"

#include <algorithm>

namespace console {

void PixelView::Remember(const GraphicsScreen& screen) {
  if (!last_) {
    last_ = std::make_unique<GraphicsScreen>(screen);
  } else {
    *last_ = screen;
  }
}

void PixelView::Draw(const GraphicsScreen& screen, const PixelDamage& damage, bool fresh,
                     const TerminalGeometry& geometry, Nanos now, TerminalWriter& writer) {
  Remember(screen);
  if (fresh || geometry != geometry_) {
    geometry_ = geometry;
    // Sixels scroll the screen when they reach its last row: the picture keeps out of it.
    area_width_ = geometry.cols * geometry.cell_width;
    area_height_ = (geometry.rows - (mode_ == GraphicsMode::kSixel ? 1 : 0)) * geometry.cell_height;
    fit_ = FitPixels(area_width_, area_height_);
    // The cells black and the cursor hidden beneath the picture.
    Picture black(geometry.rows, geometry.cols);
    for (int r = 0; r < geometry.rows; ++r) {
      for (int c = 0; c < geometry.cols; ++c) black.At(r, c) = Cell::Of(" ", black_);
    }
    writer.Show(black);
    waiting_ = PixelDamage();
    Send(PixelRect{}, true, writer);
    last_sent_ = now;
    return;
  }
  waiting_.Add(damage);
  SendDue(now, writer);
}

std::optional<Nanos> PixelView::Due() const {
  if (waiting_.Nothing()) return std::nullopt;
  return last_sent_ + kInterval;
}

void PixelView::SendDue(Nanos now, TerminalWriter& writer) {
  if (waiting_.Nothing() || now < last_sent_ + kInterval || !last_) return;
  Send(*waiting_.Area(), false, writer);
  waiting_ = PixelDamage();
  last_sent_ = now;
}

void PixelView::Send(const PixelRect& area, bool whole, TerminalWriter& writer) {
  // The kitty protocol places each change as an image of its own over the picture; after
  // kMostChanges of them the whole picture is sent again instead.
  if (mode_ == GraphicsMode::kKitty && !whole && next_image_ > kMostChanges) whole = true;
  const int cw = geometry_.cell_width, ch = geometry_.cell_height;
  int col1 = 0, row1 = 0, col2 = geometry_.cols - 1, row2 = area_height_ / ch - 1;
  if (!whole) {
    // The cells that hold the scaled pixels of the area.
    const int x1 = fit_.left + area.x1 * fit_.width / kPixelWidth;
    const int x2 = fit_.left + ((area.x2 + 1) * fit_.width + kPixelWidth - 1) / kPixelWidth - 1;
    const int y1 = fit_.top + area.y1 * fit_.height / kPixelHeight;
    const int y2 = fit_.top + ((area.y2 + 1) * fit_.height + kPixelHeight - 1) / kPixelHeight - 1;
    col1 = std::clamp(x1 / cw, 0, col2);
    col2 = std::clamp(x2 / cw, col1, col2);
    row1 = std::clamp(y1 / ch, 0, row2);
    row2 = std::clamp(y2 / ch, row1, row2);
  }
  if (mode_ == GraphicsMode::kSixel && (max_width_ > 0 || max_height_ > 0)) {
    // Tiles of whole cells, each within the terminal's largest sixel image.
    const int tile_cols = max_width_ > 0 ? std::max(1, max_width_ / cw) : col2 - col1 + 1;
    const int tile_rows = max_height_ > 0 ? std::max(1, max_height_ / ch) : row2 - row1 + 1;
    for (int r = row1; r <= row2; r += tile_rows) {
      for (int c = col1; c <= col2; c += tile_cols) {
        SendCells(r, c, std::min(row2, r + tile_rows - 1), std::min(col2, c + tile_cols - 1), whole,
                  writer);
      }
    }
  } else {
    SendCells(row1, col1, row2, col2, whole, writer);
  }
  writer.LoseCursor();
  writer.Flush();
}

void PixelView::SendCells(int row1, int col1, int row2, int col2, bool whole,
                          TerminalWriter& writer) {
  const int cw = geometry_.cell_width, ch = geometry_.cell_height;
  const int x = col1 * cw, y = row1 * ch;
  const int width = (col2 - col1 + 1) * cw, height = (row2 - row1 + 1) * ch;
  const IndexedImage image = ScaleRegion(*last_, fit_, x, y, width, height);
  writer.Send(writer.Strings().Move(row1, col1));
  if (mode_ == GraphicsMode::kSixel) {
    writer.Send(EncodeSixel(image));
  } else {
    if (whole) {
      writer.Send(Leave());
      next_image_ = 1;
    }
    const std::string id = std::to_string(next_image_);
    writer.Send(EncodeKitty(image, "a=T,i=" + id + ",p=1,z=" + id + ",C=1,q=2"));
    ++next_image_;
  }
}

std::string PixelView::Leave() const {
  return mode_ == GraphicsMode::kKitty ? "\x1b_Ga=d,d=A,q=2\x1b\\" : "";
}

}  // namespace console
