// SPDX-License-Identifier: MIT
#pragma once

// A small virtual terminal for the tests: it takes the bytes the host writes, as xterm would,
// and shows what a player would see, cell by cell, with the cursor. It knows only the
// sequences the host may send; anything else is noted as an error, so a test sees bytes no
// terminal was asked to understand.

#include <algorithm>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/cell_picture.h"
#include "hosts/terminal/color_map.h"

namespace hosts::terminal::test_support {

// Receive cuts the bytes into glyphs, control characters and escape sequences. Glyphs go to Put,
// which writes a cell with the current pen and moves the cursor, while CSI sequences go to Csi,
// which moves the cursor, erases, repeats, or hands colors and attributes to Sgr to change that
// pen. A sequence or character cut off at the end of one call waits in pending_ and is joined to
// the bytes of the next, so the host may flush anywhere. Tests feed the bytes first, then ask
// Shows for the first difference from a picture and Errors for what was not understood.
class VirtualTerminal {
 public:
  VirtualTerminal(int rows, int cols);

  // The bytes as the terminal receives them.
  void Receive(std::string_view bytes);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  // The cell at row, column (from 0): its glyph's bytes and the pen it was drawn with.
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  int CursorRow() const { return row_; }
  // After a glyph in the last column col_ equals cols_, so the last column is reported instead:
  // with 80 columns, 80 is given as 79.
  int CursorCol() const { return col_ > cols_ - 1 ? cols_ - 1 : col_; }
  bool CursorVisible() const { return cursor_visible_; }
  int CursorStyle() const { return style_; }  // DECSCUSR's number; 0 the terminal's own
  bool AlternateScreen() const { return alternate_; }
  bool KeypadApplication() const { return keypad_; }
  // What the terminal did not understand, one description a line.
  const std::vector<std::string>& Errors() const { return errors_; }

  // Whether the screen shows `picture` exactly: every cell, the cursor where it is visible.
  // Otherwise `why` tells the first difference. A terminal that cannot hide its cursor
  // (`cursor_hides` false) is not asked to.
  bool Shows(const CellPicture& picture, std::string& why, bool cursor_hides = true) const;

 private:
  // Rows lie one after another, so with 80 columns row 2, column 5 is cell 165. A col equal to
  // cols_ would name the next row's first cell, so callers wrap or clamp a pending column first.
  std::size_t Index(int row, int col) const { return static_cast<std::size_t>(row * cols_ + col); }
  void Put(std::string_view glyph);
  void Csi(std::string_view params, char final, std::string_view inter, char mark);
  void Sgr(const std::vector<int>& numbers);
  void LineFeed();

  int rows_, cols_;
  std::vector<Cell> cells_;
  Pen pen_;
  int row_ = 0, col_ = 0;  // col_ == cols_: pending after the last column
  bool cursor_visible_ = true;
  int style_ = 0;
  bool alternate_ = false;
  bool keypad_ = false;
  // The glyph CSI b repeats; Put sets it.
  Cell last_{};
  std::string pending_;  // an incomplete sequence or character
  std::vector<std::string> errors_;
};

namespace virtual_terminal_detail {

// An omitted number counts as 0: ";5" gives 0 and 5.
inline std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  int value = 0;
  for (const char c : params) {
    if (c == ';') {
      numbers.push_back(value);
      value = 0;
    } else if (c >= '0' && c <= '9') {
      value = value * 10 + (c - '0');
    }
  }
  // The last number has no semicolon after it. Pushing it even for empty text means the list is
  // never empty, so Csi can read n[0] unchecked.
  numbers.push_back(value);
  return numbers;
}

inline std::string Describe(const Cell& cell) {
  std::ostringstream out;
  out << '"' << cell.Glyph() << "\" fg " << cell.pen.fg << " bg " << cell.pen.bg
      << (cell.pen.bold ? " bold" : "") << (cell.pen.reverse ? " reverse" : "");
  return out.str();
}

}  // namespace virtual_terminal_detail
using namespace virtual_terminal_detail;

inline VirtualTerminal::VirtualTerminal(int rows, int cols)
    : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols)) {}

inline void VirtualTerminal::LineFeed() {
  if (row_ < rows_ - 1) {
    ++row_;
    return;
  }
  // On the bottom row the screen scrolls: the top row is dropped, default cells fill the new last
  // row, and row_ stays where it is.
  cells_.erase(cells_.begin(), cells_.begin() + cols_);
  cells_.resize(static_cast<std::size_t>(rows_ * cols_));
}

inline void VirtualTerminal::Put(std::string_view glyph) {
  // The wrap waits for the next glyph, so filling the bottom right cell does not scroll the
  // screen. A carriage return or a cursor move in between cancels it.
  if (col_ >= cols_) {  // the pending wrap
    col_ = 0;
    LineFeed();
  }
  Cell cell = Cell::Of(glyph, pen_);
  cells_[Index(row_, col_)] = cell;
  last_ = cell;
  ++col_;
}

inline void VirtualTerminal::Receive(std::string_view bytes) {
  std::string data = pending_ + std::string(bytes);
  pending_.clear();
  std::size_t i = 0;
  while (i < data.size()) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    if (c == 0x1B) {
      // A lone ESC at the end may start a sequence whose rest comes with the next call.
      if (i + 1 >= data.size()) {
        pending_ = data.substr(i);
        return;
      }
      const char next = data[i + 1];
      if (next == '[') {
        std::size_t j = i + 2;
        char mark = 0;
        // A private mark such as '?' is taken off before the parameters, because its code lies in
        // the same range as theirs.
        if (j < data.size() && data[j] >= 0x3C && data[j] <= 0x3F) mark = data[j++];
        const std::size_t params_from = j;
        while (j < data.size() && data[j] >= 0x30 && data[j] <= 0x3F) ++j;
        const std::size_t inter_from = j;
        while (j < data.size() && data[j] >= 0x20 && data[j] <= 0x2F) ++j;
        // The final byte has not come yet. All of it from ESC on is kept and parsed afresh next
        // time, so nothing may have been changed before this point.
        if (j >= data.size()) {
          pending_ = data.substr(i);
          return;
        }
        Csi(std::string_view(data).substr(params_from, inter_from - params_from), data[j],
            std::string_view(data).substr(inter_from, j - inter_from), mark);
        i = j + 1;
      } else if (next == '(') {  // a character set: only US ASCII is ever chosen
        if (i + 2 >= data.size()) {
          pending_ = data.substr(i);
          return;
        }
        if (data[i + 2] != 'B') errors_.push_back("character set " + data.substr(i + 2, 1));
        i += 3;
      } else if (next == '=' || next == '>') {
        keypad_ = next == '=';
        i += 2;
      } else {
        errors_.push_back("escape " + std::string(1, next));
        i += 2;
      }
      continue;
    }
    if (c == 0x0F || c == 0x00) {  // shift-in, padding
      ++i;
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      if (c == '\r') {
        col_ = 0;
      } else if (c == '\n') {
        // Only the row changes; the column stays until a carriage return.
        LineFeed();
      } else {
        errors_.push_back("control " + std::to_string(c));
      }
      ++i;
      continue;
    }
    // The lead byte alone tells the length of a UTF-8 character: 0xE2 announces three bytes.
    std::size_t length = 1;
    if (c >= 0xF0) {
      length = 4;
    } else if (c >= 0xE0) {
      length = 3;
    } else if (c >= 0xC0) {
      length = 2;
    }
    if (i + length > data.size()) {
      pending_ = data.substr(i);
      return;
    }
    Put(std::string_view(data).substr(i, length));
    i += length;
  }
}

inline void VirtualTerminal::Csi(std::string_view params, char final, std::string_view inter,
                                 char mark) {
  const std::vector<int> n = Numbers(params);
  // For positions and counts a missing or zero parameter means the fallback, so a bare CSI H goes
  // to the top left. Where 0 has a meaning of its own, as in J and the cursor style, n[0] is read
  // directly.
  const auto at = [&n](std::size_t k, int fallback) {
    return k < n.size() && n[k] != 0 ? n[k] : fallback;
  };
  const std::string all = std::string(1, mark) + std::string(params) + std::string(inter) + final;
  if (mark == '?' && inter.empty() && (final == 'h' || final == 'l')) {
    // One sequence may switch several modes. Modes 1 and 12 are accepted without effect, and 1049
    // only sets the flag: the cells are neither saved nor cleared.
    for (const int mode : n) {
      if (mode == 25) {
        cursor_visible_ = final == 'h';
      } else if (mode == 1049) {
        alternate_ = final == 'h';
      } else if (mode != 1 && mode != 12) {
        errors_.push_back("mode " + std::to_string(mode));
      }
    }
    return;
  }
  if (mark != 0) {
    errors_.push_back("CSI " + all);
    return;
  }
  if (inter == " " && final == 'q') {
    style_ = n[0];
    return;
  }
  if (!inter.empty()) {
    errors_.push_back("CSI " + all);
    return;
  }
  switch (final) {
    case 'H':
      // Positions count from 1 and are held to the screen: 99;200 on 25 x 80 ends at row 24,
      // column 79, counted from 0.
      row_ = std::min(at(0, 1), rows_) - 1;
      col_ = std::min(at(1, 1), cols_) - 1;
      return;
    case 'J':
      // 2 erases the whole screen, 0 or no number from the cursor to the end; the cursor stays
      // put.
      if (n[0] == 2 || n[0] == 0) {
        // The erased cells take the current background (xterm's bce).
        const std::size_t from = n[0] == 2 ? 0 : Index(row_, std::min(col_, cols_ - 1));
        for (std::size_t k = from; k < cells_.size(); ++k) {
          cells_[k] = Cell::Of(" ", Pen{-1, pen_.bg, false, false});
        }
      } else {
        errors_.push_back("CSI " + all);
      }
      return;
    case 'm':
      Sgr(n);
      return;
    case 'b':
      // The repeats take the pen of now, not the one the glyph was first drawn with, and they wrap
      // and scroll like typed glyphs.
      for (int k = 0; k < at(0, 1); ++k) Put(last_.Glyph());
      return;
    case 't':
      return;  // xterm's title stack
    default:
      errors_.push_back("CSI " + all);
      return;
  }
}

inline void VirtualTerminal::Sgr(const std::vector<int>& n) {
  // The numbers apply from left to right, so 0;1 resets the pen and then sets bold. A bare CSI m
  // arrives as a single 0 and resets it.
  for (std::size_t k = 0; k < n.size(); ++k) {
    const int p = n[k];
    if (p == 0) {
      pen_ = Pen{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 22) {
      pen_.bold = false;
    } else if (p == 7) {
      pen_.reverse = true;
    } else if (p == 27) {
      pen_.reverse = false;
    } else if (p >= 30 && p <= 37) {
      pen_.fg = p - 30;
    } else if (p >= 40 && p <= 47) {
      pen_.bg = p - 40;
    } else if (p >= 90 && p <= 97) {
      // The bright colors follow the first eight: 91 becomes 9.
      pen_.fg = p - 90 + 8;
    } else if (p >= 100 && p <= 107) {
      pen_.bg = p - 100 + 8;
    } else if (p == 39) {
      pen_.fg = -1;
    } else if (p == 49) {
      pen_.bg = -1;
    } else if ((p == 38 || p == 48) && k + 2 < n.size() && n[k + 1] == 5) {
      (p == 38 ? pen_.fg : pen_.bg) = n[k + 2];
      // Skips the 5 and the color number, which would otherwise be read as attributes: in 38;5;7
      // the 7 would turn on reverse.
      k += 2;
    } else if ((p == 38 || p == 48) && k + 4 < n.size() && n[k + 1] == 2) {
      (p == 38 ? pen_.fg : pen_.bg) = kRgbColor + (n[k + 2] << 16 | n[k + 3] << 8 | n[k + 4]);
      // Skips the 2 and the three color parts. 38;2;255;128;0 gives kRgbColor + 0xFF8000.
      k += 4;
    } else {
      errors_.push_back("SGR " + std::to_string(p));
    }
  }
}

inline bool VirtualTerminal::Shows(const CellPicture& picture, std::string& why,
                                   bool cursor_hides) const {
  // Sizes are compared first, since the loops below read both pictures with this terminal's
  // bounds.
  if (picture.Rows() != rows_ || picture.Cols() != cols_) {
    why = "a picture of another size";
    return false;
  }
  for (int r = 0; r < rows_; ++r) {
    for (int c = 0; c < cols_; ++c) {
      if (!(At(r, c) == picture.At(r, c))) {
        why = "cell " + std::to_string(r) + "," + std::to_string(c) + " shows " +
              Describe(At(r, c)) + ", wanted " + Describe(picture.At(r, c));
        return false;
      }
    }
  }
  // The cells already match, and where a cursor that cannot be hidden stands does not matter.
  if (!cursor_hides && !picture.cursor.visible) return true;
  if (cursor_visible_ != picture.cursor.visible) {
    why = std::string("the cursor is ") + (cursor_visible_ ? "shown" : "hidden");
    return false;
  }
  // A hidden cursor may stand anywhere. CursorCol gives the last column while a wrap is pending,
  // so that state matches a picture with its cursor there.
  if (picture.cursor.visible &&
      (CursorRow() != picture.cursor.row || CursorCol() != picture.cursor.col)) {
    why = "the cursor stands at " + std::to_string(CursorRow()) + "," +
          std::to_string(CursorCol()) + ", wanted " + std::to_string(picture.cursor.row) + "," +
          std::to_string(picture.cursor.col);
    return false;
  }
  return true;
}

}  // namespace hosts::terminal::test_support
