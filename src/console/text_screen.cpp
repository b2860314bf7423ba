// SPDX-License-Identifier: MIT
#include "console/text_screen.h"

#include <algorithm>
#include <string>

#include "console/fatal_error.h"
#include "console/number_text.h"

namespace console {

namespace {

// Interprets text as a stream of byte codes that write a glyph or move the cursor, and keeps cell
// image, cursor and damage record in step. Put applies the Fit rule, hands each byte to Act, which
// picks a helper, and then performs the ending. Glyphs and the blanks of tabs and zones go through
// Write, which leaves column 81 to stand for a wrap not yet carried out. LineEnd carries it out,
// scrolling first when the cursor is on the bottom scroll row or row 25.
constexpr std::uint8_t kBlank = ' ';
constexpr int kLastTabStop = 73;  // tab stops are columns 9, 17, ... 73
constexpr int kZoneWidth = 14;    // print zones start at columns 1, 15, 29, 43, 57
constexpr int kLastZone = 57;

bool StartsRowAnew(std::uint8_t ch) { return ch == 10 || ch == 11 || ch == 12 || ch == 13; }

// Code 8 is not in this set, nor is it handled in Act, so it counts as a cell and is written as a
// glyph.
bool MovesWithoutCell(std::uint8_t ch) { return ch == 7 || ch == 9 || (ch >= 28 && ch <= 31); }

// The length the Fit rule measures: the cells of the text up to its first code that starts a
// row anew; codes that act count nothing.
int FitLength(std::string_view text) {
  int length = 0;
  for (const char c : text) {
    const auto ch = static_cast<std::uint8_t>(c);
    if (StartsRowAnew(ch)) break;
    if (!MovesWithoutCell(ch)) ++length;
  }
  return length;
}

std::string Range(int low, int high) { return std::to_string(low) + " to " + std::to_string(high); }

}  // namespace

TextScreen::TextScreen() { Reset(); }

// --- the writing operations ---------------------------------------------------------------

int TextScreen::Put(std::string_view text, Ending ending) {
  // At column 75 there are 81 - 75 = 6 columns left: six cells still fit, seven start a new row. A
  // pending cursor has 81 - 81 = 0 left.
  if (col_ != 1 && FitLength(text) > kCols + 1 - col_) LineEnd();
  int beeps = 0;
  for (const char c : text) beeps += Act(static_cast<std::uint8_t>(c));
  // The ending works from wherever the text's own codes left the cursor, so it must come after the
  // loop.
  if (ending == Ending::kLine) LineEnd();
  if (ending == Ending::kZone) ZoneEnd();
  return beeps;
}

int TextScreen::PutNumber(float x, Ending ending) { return Put(NumberText(x) + " ", ending); }

int TextScreen::Act(std::uint8_t ch) {
  switch (ch) {
    case 7:
      return 1;
    case 9:
      Tab();
      break;
    case 10:
    case 13:
      LineEnd();
      break;
    case 11:
      row_ = top_;
      col_ = 1;
      break;
    case 12:
      Clear();
      break;
    case 28:
      Right();
      break;
    case 29:
      Left();
      break;
    case 30:
      // Row 25 below the scroll rows fails the first test, which keeps the cursor from climbing
      // back into them.
      if (InScrollRows(row_) && row_ > top_) {
        --row_;
        // A pending column 81 becomes 80, so a move that succeeds also ends the pending state; at
        // the edge row nothing changes.
        col_ = std::min(col_, kCols);
      }
      break;
    case 31:
      if (InScrollRows(row_) && row_ < bottom_) {
        ++row_;
        col_ = std::min(col_, kCols);
      }
      break;
    default:
      Write(ch);
      break;
  }
  return 0;
}

void TextScreen::Write(std::uint8_t ch) {
  // The deferred wrap: only a character that is actually written leaves column 80's row.
  if (Pending()) LineEnd();
  const int i = Index(row_, col_);
  image_[i] = ch;
  image_[i + 1] = ColorByte(fg_, bg_);
  damage_.MarkCell(row_, col_);
  // After column 80 this gives 81, the pending state. The row is full but nothing scrolls until
  // another character or a line end comes.
  ++col_;
}

void TextScreen::Tab() {
  // Blanks through the ordinary writing rule, so a pending cursor wraps first; beyond the last
  // stop the blanks run to the end of the row and leave the cursor pending.
  do {
    // Writing before testing gives at least one blank: from column 9 the cursor runs on to 17, and
    // from 73 it stops at 81.
    Write(kBlank);
  } while (!Pending() && !(col_ <= kLastTabStop && (col_ - 1) % 8 == 0));
}

void TextScreen::ZoneEnd() {
  // Column 81 is also past the last zone, so a pending cursor takes its one line end here.
  if (col_ >= kLastZone) {
    LineEnd();
    return;
  }
  do {
    // From column 20 this writes nine blanks and stops at 29, since 28 is a multiple of 14.
    // Starting below 57, the loop ends at 57 at the latest and cannot wrap.
    Write(kBlank);
  } while ((col_ - 1) % kZoneWidth != 0);
}

void TextScreen::Right() {
  if (col_ < kCols) {
    ++col_;
  } else if (InScrollRows(row_) && row_ < bottom_) {
    ++row_;
    col_ = 1;
  }
}

void TextScreen::Left() {
  const int col = std::min(col_, kCols);  // a pending cursor stands in column 80
  if (col > 1) {
    col_ = col - 1;
  } else if (InScrollRows(row_) && row_ > top_) {
    --row_;
    col_ = kCols;
  }
}

int TextScreen::RowAfterLineEnd() const {
  // This test comes first so that scroll rows reaching down to row 25 keep the cursor there.
  if (row_ == bottom_) return row_;
  if (row_ == kRows) return bottom_;  // row 25 below the scroll rows
  return row_ + 1;
}

void TextScreen::LineEnd() {
  if (row_ == bottom_ || row_ == kRows) ScrollUp();
  row_ = RowAfterLineEnd();
  col_ = 1;
}

void TextScreen::ScrollUp() {
  const auto first = image_.begin() + Index(top_, 1);
  // The target starts before the source, so a forward copy is correct although the ranges overlap.
  // The end is the first byte after the bottom row, 4000 when that is row 25; a single scroll row
  // copies nothing.
  std::copy(first + kCols * 2, image_.begin() + Index(bottom_ + 1, 1), first);
  const std::uint8_t color = ColorByte(fg_, bg_);
  for (int col = 1; col <= kCols; ++col) {
    image_[Index(bottom_, col)] = kBlank;
    image_[Index(bottom_, col) + 1] = color;
  }
  // Only the bottom row is marked as written; the rows above are recorded as moved.
  damage_.ScrollUp(top_, bottom_);
}

void TextScreen::Clear() {
  const std::uint8_t color = ColorByte(fg_, bg_);
  for (int row = top_; row <= bottom_; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      image_[Index(row, col)] = kBlank;
      image_[Index(row, col) + 1] = color;
    }
  }
  damage_.MarkRows(top_, bottom_);
  row_ = top_;
  col_ = 1;
}

void TextScreen::SetScrollRows(int top, int bottom) {
  // Both rows are checked before any member is assigned, so a refused call leaves the old scroll
  // rows and cursor.
  for (const int row : {top, bottom}) {
    if (row < 1 || row > kRows) {
      Refuse("SetScrollRows", "row " + std::to_string(row) + " is outside " + Range(1, kRows));
    }
  }
  if (top > bottom) {
    Refuse("SetScrollRows",
           "top row " + std::to_string(top) + " is below bottom row " + std::to_string(bottom));
  }
  top_ = top;
  bottom_ = bottom;
  row_ = top;
  col_ = 1;
}

void TextScreen::SetColor(int fg) { SetColor(fg, bg_); }

void TextScreen::SetColor(int fg, int bg) {
  if (fg < 0 || fg > 31) {
    Refuse("SetColor", "foreground " + std::to_string(fg) + " is outside " + Range(0, 31));
  }
  if (bg < 0 || bg > 15) {
    Refuse("SetColor", "background " + std::to_string(bg) + " is outside " + Range(0, 15));
  }
  fg_ = fg;
  bg_ = bg;
}

void TextScreen::MoveTo(int row, int col) {
  if (!InScrollRows(row) && row != kRows) {
    Refuse("MoveCursor", "row " + std::to_string(row) + " is outside the scroll rows " +
                             Range(top_, bottom_) + " and is not row 25");
  }
  if (col < 1 || col > kCols) {
    Refuse("MoveCursor", "column " + std::to_string(col) + " is outside " + Range(1, kCols));
  }
  // The column is at most 80 here, so a pending wrap is dropped without a line end.
  row_ = row;
  col_ = col;
}

void TextScreen::SetCursorShape(const CursorShape& shape) {
  if (shape.start < 0 || shape.start > 31) {
    Refuse("MoveCursor",
           "start line " + std::to_string(shape.start) + " is outside " + Range(0, 31));
  }
  if (shape.stop < 0 || shape.stop > 31) {
    Refuse("MoveCursor", "stop line " + std::to_string(shape.stop) + " is outside " + Range(0, 31));
  }
  cursor_ = shape;
}

void TextScreen::Reset() {
  for (int i = 0; i < kImageBytes; i += 2) {
    image_[i] = kBlank;
    // The fixed colors are used rather than fg_ and bg_, which keep their values for later
    // writing.
    image_[i + 1] = ColorByte(7, 0);
  }
  damage_.MarkEverything();
  top_ = 1;
  bottom_ = 24;
  row_ = 1;
  col_ = 1;
}

// --- reading ------------------------------------------------------------------------------

int TextScreen::CursorRow() const { return Pending() ? RowAfterLineEnd() : row_; }

// Together with CursorRow this reports the position after the pending line end without performing
// it, so reading never scrolls.
int TextScreen::CursorCol() const { return Pending() ? 1 : col_; }

void TextScreen::SetCell(int row, int col, std::uint8_t ch, std::uint8_t color) {
  image_[Index(row, col)] = ch;
  image_[Index(row, col) + 1] = color;
  damage_.MarkCell(row, col);
}

ScreenDamage TextScreen::TakeDamage() {
  ScreenDamage taken = damage_;
  // The copy is taken first because this assignment wipes the record; each change is therefore
  // handed out once.
  damage_ = ScreenDamage();
  return taken;
}

bool TextScreen::operator==(const TextScreen& other) const {
  return image_ == other.image_ && row_ == other.row_ && col_ == other.col_ && top_ == other.top_ &&
         bottom_ == other.bottom_ && fg_ == other.fg_ && bg_ == other.bg_ &&
         cursor_ == other.cursor_;
}

bool TextScreen::AnyBlinking() const {
  // Color bytes sit at odd offsets, so the loop starts at 1 and steps over the characters. Bit 7
  // is what ColorByte sets for foregrounds 16-31.
  for (int i = 1; i < kImageBytes; i += 2) {
    if (image_[i] & 0x80) return true;
  }
  return false;
}

}  // namespace console
