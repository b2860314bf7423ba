// SPDX-License-Identifier: MIT
#include "hosts/terminal/pixel_view.h"

#include <algorithm>

#include "console/text_size.h"
#include "console/vocabulary.h"
#include "hosts/terminal/terminal_size.h"
#include "hosts/terminal/text_view.h"

namespace hosts::terminal {

// Shows the graphics screen as sixel or kitty images, whole or only in the cells under a change.
// Draw keeps a copy of the screen, then either sets up the fit and sends everything or adds the
// damage to what waits for SendDue. Send turns PC pixels into a range of terminal cells, and
// SendCells encodes that range from the kept copy. When sixels are reduced, ReadText marks the
// text cells to blank before the pixels go out, and TextAsCharacters writes over them afterwards.
PixelView::PixelView(GraphicsMode mode, ColorDepth depth, const GlyphEncoder& glyphs)
    : mode_(mode),
      depth_(depth),
      glyphs_(glyphs),
      black_(PenFor(console::color::kGrey, console::color::kBlack, depth)),
      hidden_(static_cast<std::size_t>(console::kRows * console::kCols), false) {}

bool PixelView::ReadText(const console::PixelRect& area) {
  // Both corners belong to the area and cells count from 1: with cells 8 pixels wide, x1 7 and x2
  // 8 read columns 1 and 2. last_ must be set by now.
  for (int row = area.y1 / console::kCellHeight + 1; row <= area.y2 / console::kCellHeight + 1;
       ++row) {
    for (int col = area.x1 / console::kCellWidth + 1; col <= area.x2 / console::kCellWidth + 1;
         ++col) {
      const auto cell = static_cast<std::size_t>((row - 1) * console::kCols + col - 1);
      text_[cell] = ReadCellText(*last_, row, col);
      hidden_[cell] = text_[cell].has_value();
    }
  }
  std::vector<TextRun> runs = TextRuns(*last_, text_);
  if (runs == runs_) return false;
  runs_ = std::move(runs);
  return true;
}

std::string PixelView::TextAsCharacters(const ControlStrings& strings) const {
  const int cw = geometry_.cell_width, ch = geometry_.cell_height;
  std::string out;
  int row_in_use = -1, next_free = 0;  // runs on one terminal row keep a blank between them
  for (const TextRun& run : runs_) {
    // The middle of the PC text row picks the terminal row, so in a small picture two PC rows can
    // fall on the same one.
    const int y = fit_.top + ((run.row - 1) * console::kCellHeight + console::kCellHeight / 2) *
                                 fit_.height / console::kPixelHeight;
    const int row = std::clamp(y / ch, 0, geometry_.rows - 1);
    const int x1 =
        fit_.left + (run.first - 1) * console::kCellWidth * fit_.width / console::kPixelWidth;
    const int x2 =
        fit_.left + run.last * console::kCellWidth * fit_.width / console::kPixelWidth - 1;
    const int length = run.last - run.first + 1;
    // Ten characters whose pixels cover cells 10-14 start at 10 + (5 - 10) / 2 = 8.
    int start = x1 / cw + (x2 / cw - x1 / cw + 1 - length) / 2;
    if (row != row_in_use) next_free = 0;
    // A run that would overlap the previous one on this row is pushed right. The max keeps the
    // clamp's bounds in order when too little room is left; the loop below then cuts the run at
    // the edge.
    start = std::clamp(start, next_free, std::max(next_free, geometry_.cols - length));
    row_in_use = row;
    next_free = start + length + 1;
    out += strings.Move(row, start);
    for (int k = 0; k < length && start + k < geometry_.cols; ++k) {
      if (row == geometry_.rows - 1 && start + k == geometry_.cols - 1) break;  // would scroll
      const auto& text =
          text_[static_cast<std::size_t>((run.row - 1) * console::kCols + run.first - 1 + k)];
      const Pen pen = text ? PenFor(text->color, console::color::kBlack, depth_) : black_;
      // Each character starts from the plain pen, so attributes of the one before it do not carry
      // over.
      out += strings.plain;
      if (pen.bold) out += strings.bold;
      if (pen.reverse) out += strings.reverse;
      if (pen.fg >= 0) out += strings.Foreground(pen.fg);
      if (pen.bg >= 0) out += strings.Background(pen.bg);
      out += text ? glyphs_.Pc(text->code) : std::string(" ");
    }
  }
  if (!out.empty()) out += strings.plain;
  return out;
}

// SendDue draws from this copy later. After the first call it is overwritten in place, so the
// pointer Last() gives stays the same.
void PixelView::Remember(const console::GraphicsScreen& screen) {
  if (!last_) {
    last_ = std::make_unique<console::GraphicsScreen>(screen);
  } else {
    *last_ = screen;
  }
}

void PixelView::Draw(const console::GraphicsScreen& screen, const console::PixelDamage& damage,
                     bool fresh, const TerminalGeometry& geometry, console::Nanos now,
                     TerminalWriter& writer) {
  Remember(screen);
  // The host draws pixels only where they fit; any other geometry draws nothing.
  if (!PixelsFit(geometry.rows, geometry.cols,
                 CellPixels{geometry.cell_width, geometry.cell_height})) {
    return;
  }
  if (fresh || geometry != geometry_) {
    geometry_ = geometry;
    // Sixels scroll the screen when they reach its last row: the picture keeps out of it.
    area_width_ = geometry.cols * geometry.cell_width;
    area_height_ = (geometry.rows - (mode_ == GraphicsMode::kSixel ? 1 : 0)) * geometry.cell_height;
    fit_ = FitPixels(area_width_, area_height_);
    text_as_characters_ = mode_ == GraphicsMode::kSixel && Reduces(fit_);
    // The cells black and the cursor hidden beneath the picture.
    CellPicture black(geometry.rows, geometry.cols);
    for (int r = 0; r < geometry.rows; ++r) {
      for (int c = 0; c < geometry.cols; ++c) black.At(r, c) = Cell::Of(" ", black_);
    }
    writer.Show(black);
    // The text is read before Send, because ReduceRegion blanks the cells marked in hidden_.
    if (text_as_characters_) ReadText(console::PixelRect{});
    waiting_ = console::PixelDamage();
    Send(console::PixelRect{}, true, writer);
    last_sent_ = now;
    return;
  }
  waiting_.Add(damage);
  SendDue(now, writer);
}

std::optional<console::Nanos> PixelView::Due() const {
  if (waiting_.Nothing()) return std::nullopt;
  return last_sent_ + kInterval;
}

void PixelView::SendDue(console::Nanos now, TerminalWriter& writer) {
  if (waiting_.Nothing() || now < last_sent_ + kInterval || !last_) return;
  // Where text came or went, its characters move: everything is sent again.
  const bool moved = text_as_characters_ && ReadText(*waiting_.Area());
  Send(*waiting_.Area(), moved, writer);
  waiting_ = console::PixelDamage();
  last_sent_ = now;
}

void PixelView::Send(const console::PixelRect& area, bool whole, TerminalWriter& writer) {
  // The kitty protocol places each change as an image of its own over the picture; after
  // kMostChanges of them the whole picture is sent again instead.
  if (mode_ == GraphicsMode::kKitty && !whole && next_image_ > kMostChanges) whole = true;
  const int cw = geometry_.cell_width, ch = geometry_.cell_height;
  // The last row comes from the picture's area: with 25 terminal rows in sixels it is 23, which
  // keeps row 24 free.
  int col1 = 0, row1 = 0, col2 = geometry_.cols - 1, row2 = area_height_ / ch - 1;
  if (!whole) {
    // The cells that hold the scaled pixels of the area.
    const int x1 = fit_.left + area.x1 * fit_.width / console::kPixelWidth;
    // The far edge is rounded up and the near one down, so every terminal pixel the area touches
    // is included: at a fit 1440 wide, PC column 3 gives pixels 6-8 from the fit's left.
    const int x2 = fit_.left +
                   ((area.x2 + 1) * fit_.width + console::kPixelWidth - 1) / console::kPixelWidth -
                   1;
    const int y1 = fit_.top + area.y1 * fit_.height / console::kPixelHeight;
    const int y2 =
        fit_.top +
        ((area.y2 + 1) * fit_.height + console::kPixelHeight - 1) / console::kPixelHeight - 1;
    // The near edge is clamped while col2 is still the last column and then bounds col2 from
    // below, so at least one cell is sent.
    col1 = std::clamp(x1 / cw, 0, col2);
    col2 = std::clamp(x2 / cw, col1, col2);
    row1 = std::clamp(y1 / ch, 0, row2);
    row2 = std::clamp(y2 / ch, row1, row2);
  }
  if (mode_ == GraphicsMode::kSixel && (max_width_ > 0 || max_height_ > 0)) {
    // Tiles of whole cells, each within the terminal's largest sixel image.
    const int tile_cols = max_width_ > 0 ? std::max(1, max_width_ / cw) : col2 - col1 + 1;
    // A limit of 0 leaves that direction undivided, and a cell larger than the limit still goes
    // out as a tile. A height limit of 1000 with cells 18 high gives 55 rows.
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
  if (text_as_characters_) {
    // Characters written over the pixels take their cells' place.
    writer.Send(TextAsCharacters(writer.Strings()));
    writer.Forget();  // the pen and the cells are the host's own now
  }
  // Terminals differ in where a sixel image leaves the cursor, so its place cannot be relied on
  // for the next move.
  writer.LoseCursor();
  writer.Flush();
}

void PixelView::SendCells(int row1, int col1, int row2, int col2, bool whole,
                          TerminalWriter& writer) {
  const int cw = geometry_.cell_width, ch = geometry_.cell_height;
  const int x = col1 * cw, y = row1 * ch;
  const int width = (col2 - col1 + 1) * cw, height = (row2 - row1 + 1) * ch;
  const IndexedImage image = Reduces(fit_)
                                 ? ReduceRegion(*last_, fit_, x, y, width, height, hidden_)
                                 : ScaleRegion(*last_, fit_, x, y, width, height);
  writer.Send(writer.Strings().Move(row1, col1));
  if (mode_ == GraphicsMode::kSixel) {
    writer.Send(EncodeSixel(image));
  } else {
    // Leave() deletes the images already shown, so a whole kitty picture must come in a single
    // call; Send splits only sixels into tiles.
    if (whole) {
      writer.Send(Leave());
      next_image_ = 1;
    }
    // The number is also the z-index, so a later change lies above earlier ones. The whole picture
    // takes 1 and changes take 2 to 64; at 65 Send starts over with a whole one.
    const std::string id = std::to_string(next_image_);
    writer.Send(EncodeKitty(image, "a=T,i=" + id + ",p=1,z=" + id + ",C=1,q=2"));
    ++next_image_;
  }
}

// The kitty command deletes the images shown, and q=2 keeps the terminal from answering. Sixels
// need no command, as cells drawn later replace them.
std::string PixelView::Leave() const {
  return mode_ == GraphicsMode::kKitty ? "\x1b_Ga=d,d=A,q=2\x1b\\" : "";
}

}  // namespace hosts::terminal
