// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/screen_damage.h"
#include "console/text_size.h"

namespace console {

inline constexpr int kImageBytes = kRows * kCols * 2;  // character byte, color byte per cell

// The color byte of a cell: background mod 8 in bits 4-6, bit 7 for foregrounds 16-31
// (blinking), foreground mod 16 in bits 0-3. Backgrounds 8-15 therefore show as 0-7.
constexpr std::uint8_t ColorByte(int fg, int bg) {
  return static_cast<std::uint8_t>((bg % 8) * 16 + (fg >= 16 ? 128 : 0) + fg % 16);
}

// Cursor shape and visibility as the game set them; rows and columns are 1-based.
struct CursorShape {
  bool visible = false;
  int start = 0;  // first scan line of the cell, 0-31 from the top
  int stop = 0;   // last scan line
  bool operator==(const CursorShape&) const = default;
};

// How a text ends in the writing operations.
enum class Ending { kNone, kLine, kZone };

// The 80 x 25 text screen: 2000 cells and the state that writing uses (cursor with its pending
// state after column 80, scroll rows, current colors, cursor shape). A plain value: copy it,
// compare it, and its image is exactly the 4000 bytes of the screen file.
//
// Every change to the cells is recorded as damage (see ScreenDamage) until TakeDamage():
// the writing operations mark the cells they write and the rows they scroll, SetCell its
// cell, Reset and MutableImage everything. The damage is no part of what the screen shows,
// so it is left out of comparisons.
//
// Positions outside the limits are refused with FatalError naming the operation as the game
// calls it and the value; a refused request changes nothing.
class TextScreen {
 public:
  TextScreen();  // blank cells in color 7 on 0, scroll rows 1-24, cursor 1,1 hidden

  // --- the writing operations -------------------------------------------------------------
  // Writes the text at the cursor in the current colors, then the ending; returns the number
  // of beeps (code 7) the text asked for, which the caller sounds.
  //
  // The Fit rule comes first: when the text is longer than the columns left on the row (81
  // minus the column) and the cursor is not in column 1, a line end comes first. The length
  // measured is that of the text up to its first code 10, 11, 12 or 13 (whatever follows such
  // a code starts on a row of its own anyway), and codes 7, 9 and 28-31 in it count nothing.
  // A pending cursor has no columns left, so any text that writes a character starts on the
  // next row; that line end is the pending one, so nothing is skipped.
  //
  // Codes that act instead of being shown: 7 beep; 9 blanks up to the next of columns 9, 17,
  // ... 73, at least one, and from column 73 on blanks to the end of the row (the cursor is
  // then pending); 10 and 13 a line end; 11 cursor to the top scroll row, column 1; 12 Clear;
  // 28 right and 29 left, passing to the next or previous scroll row at the row's end and
  // stopping at the first and last cell of the scroll rows; 30 up and 31 down within the
  // scroll rows. On row 25 below the scroll rows, 28 and 29 stay in the row and 30 and 31 do
  // nothing. The moves treat a pending cursor as standing in column 80, where it is shown.
  // Every other code is shown as its glyph.
  //
  // The zone ending advances with blanks to the next of columns 15, 29, 43 and 57; from column
  // 57 on (a pending cursor included) a line end comes instead.
  int Put(std::string_view text, Ending ending);
  // PutNumber: NumberText(x) and one blank as one text for the Fit rule, then the ending.
  int PutNumber(float x, Ending ending);
  // One line end: column 1 of the next row. On the bottom scroll row the scroll rows, and only
  // they, move up one row, the new bottom row is blanked in the current colors and the cursor
  // stays on it; on row 25 below the scroll rows they scroll the same way and the cursor goes
  // to the bottom scroll row. A pending cursor takes only this one line end.
  void LineEnd();
  void Clear();  // ClearScreen: blanks the scroll rows in the current colors, cursor to their top
  // SetScrollRows: 1-25, top not below bottom; cursor to row top, column 1. Refused otherwise.
  void SetScrollRows(int top, int bottom);
  void SetColor(int fg);          // SetColor: fg 0-31, background kept. Refused otherwise.
  void SetColor(int fg, int bg);  // SetColor: fg 0-31, bg 0-15. Refused otherwise.
  // MoveCursor: row in the scroll rows or 25, col 1-80; ends a pending state. Refused otherwise.
  void MoveTo(int row, int col);
  // MoveCursor's visibility and shape: start and stop lines 0-31. Refused otherwise.
  void SetCursorShape(const CursorShape& shape);
  // The state of a fresh mode change: every cell blank in 7 on 0, scroll rows 1-24, cursor at
  // 1,1. The current colors and the cursor shape stay as they are.
  void Reset();

  // --- reading ----------------------------------------------------------------------------
  // Where the next character goes. While pending: column 1, and the next row, or the same row
  // when it is the bottom scroll row, or the bottom scroll row when it is row 25.
  int CursorRow() const;
  int CursorCol() const;
  bool Pending() const { return col_ == kCols + 1; }  // cursor pending after column 80
  int RawRow() const { return row_; }                 // the row the cursor is shown in
  int RawCol() const { return col_ > kCols ? kCols : col_; }
  int ScrollTop() const { return top_; }
  int ScrollBottom() const { return bottom_; }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  const CursorShape& Cursor() const { return cursor_; }
  // The character and color byte of a cell; row 1-25, col 1-80 (not checked).
  std::uint8_t CharAt(int row, int col) const { return image_[Index(row, col)]; }
  std::uint8_t ColorAt(int row, int col) const { return image_[Index(row, col) + 1]; }
  // Puts a character and a color byte into a cell as given; cursor and colors stay.
  void SetCell(int row, int col, std::uint8_t ch, std::uint8_t color);
  // The 4000 bytes of the screen: per cell, row by row, the character then the color byte.
  const std::array<std::uint8_t, kImageBytes>& Image() const { return image_; }
  // The image to write into; the damage counts every cell as written.
  std::array<std::uint8_t, kImageBytes>& MutableImage() {
    damage_.MarkEverything();
    return image_;
  }
  bool AnyBlinking() const;  // some cell has bit 7 of its color byte set

  // --- damage -----------------------------------------------------------------------------
  // What changed in the cells since the damage was last taken (since construction at first).
  const ScreenDamage& Damage() const { return damage_; }
  // Returns the damage and starts a new record with nothing changed.
  ScreenDamage TakeDamage();

  // The same cells and the same state for writing; the damage records are not compared.
  bool operator==(const TextScreen& other) const;

 private:
  static int Index(int row, int col) { return ((row - 1) * kCols + (col - 1)) * 2; }
  bool InScrollRows(int row) const { return row >= top_ && row <= bottom_; }
  int RowAfterLineEnd() const;  // the row a line end leaves the cursor in
  void ScrollUp();              // the scroll rows up one row, the bottom one blanked
  void Write(std::uint8_t ch);  // one glyph at the cursor, with the deferred wrap
  int Act(std::uint8_t ch);     // one byte of a text: a code that acts, or a glyph
  void Tab();                   // code 9
  void ZoneEnd();               // the zone ending
  void Right();                 // code 28
  void Left();                  // code 29

  std::array<std::uint8_t, kImageBytes> image_{};
  int row_ = 1, col_ = 1;  // col_ 81: pending after column 80
  int top_ = 1, bottom_ = 24;
  int fg_ = 7, bg_ = 0;
  CursorShape cursor_{};
  ScreenDamage damage_ = ScreenDamage::Everything();
};

}  // namespace console
