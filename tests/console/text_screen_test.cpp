// SPDX-License-Identifier: MIT
#include "console/text_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "console/fatal_error.h"

namespace console {
namespace {

// Every row r filled with its own letter ('a' for row 1 ... 'y' for row 25) in 7 on 0, so
// that a scroll shows as letters that moved; then the scroll rows and the cursor.
TextScreen Lettered(int top, int bottom, int row, int col) {
  TextScreen s;
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) s.SetCell(r, c, static_cast<std::uint8_t>('a' + r - 1), 7);
  }
  s.SetScrollRows(top, bottom);
  s.MoveTo(row, col);
  return s;
}

char Letter(int row) { return static_cast<char>('a' + row - 1); }

std::string Cells(const TextScreen& s, int row, int col, int count) {
  std::string out;
  for (int c = col; c < col + count; ++c) out += static_cast<char>(s.CharAt(row, c));
  return out;
}

// The character every row shows in its last column: which rows moved, and where.
std::string LastColumn(const TextScreen& s) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) out += static_cast<char>(s.CharAt(r, kCols));
  return out;
}

// The last-column letters after one scroll of rows top to bottom: the bottom row is blank.
std::string ScrolledLetters(int top, int bottom) {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    if (r < top || r > bottom)
      out += Letter(r);
    else
      out += r == bottom ? ' ' : Letter(r + 1);
  }
  return out;
}

std::string UnscrolledLetters() { return ScrolledLetters(kRows + 1, kRows + 1); }

TEST(TextScreen, ColorByteTable) {
  struct Case {
    int fg, bg, byte;
  };
  const Case cases[] = {{7, 0, 0x07},  {15, 14, 0x6F}, {25, 14, 0xE9}, {15, 9, 0x1F}, {15, 1, 0x1F},
                        {4, 14, 0x64}, {0, 15, 0x70},  {16, 0, 0x80},  {31, 7, 0xFF}};
  for (const auto& c : cases) {
    EXPECT_EQ(ColorByte(c.fg, c.bg), c.byte) << c.fg << " on " << c.bg;
  }
}

TEST(TextScreen, FreshScreen) {
  const TextScreen s;
  EXPECT_EQ(Cells(s, 25, 1, kCols), std::string(kCols, ' '));
  EXPECT_EQ(s.ColorAt(1, 1), 0x07);
  EXPECT_EQ(s.ScrollTop(), 1);
  EXPECT_EQ(s.ScrollBottom(), 24);
  EXPECT_EQ(s.CursorRow(), 1);
  EXPECT_EQ(s.CursorCol(), 1);
  EXPECT_FALSE(s.Cursor().visible);
  EXPECT_FALSE(s.AnyBlinking());
}

TEST(TextScreen, ClearBlanksOnlyTheScrollRowsInTheCurrentColors) {
  TextScreen s = Lettered(7, 24, 20, 5);
  s.SetColor(15, 14);
  s.Clear();
  for (int r = 1; r <= kRows; ++r) {
    const bool scroll_row = r >= 7 && r <= 24;
    EXPECT_EQ(Cells(s, r, 1, kCols), std::string(kCols, scroll_row ? ' ' : Letter(r))) << r;
    EXPECT_EQ(s.ColorAt(r, 40), scroll_row ? 0x6F : 0x07) << r;
  }
  EXPECT_EQ(s.RawRow(), 7);
  EXPECT_EQ(s.RawCol(), 1);
  // Code 12 in a text does the same.
  TextScreen t = Lettered(7, 24, 20, 5);
  t.SetColor(15, 14);
  EXPECT_EQ(t.Put("\f", Ending::kNone), 0);
  EXPECT_EQ(t, s);
}

TEST(TextScreen, DeferredWrapTable) {
  struct Case {
    int top, bottom, row;  // 80 characters are written into row from column 1
    int next_row;          // CursorRow while pending, where the next character goes
    bool next_scrolls;     // whether that next character scrolls the scroll rows
  };
  const Case cases[] = {
      {1, 25, 25, 25, true}, {1, 24, 10, 11, false}, {1, 24, 24, 24, true},
      {1, 24, 25, 24, true}, {7, 24, 25, 24, true},  {7, 24, 12, 13, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.top) + "-" + std::to_string(c.bottom) + ", row " +
                 std::to_string(c.row));
    TextScreen s = Lettered(c.top, c.bottom, c.row, 1);
    s.Put(std::string(kCols - 1, ' ') + "!", Ending::kNone);
    std::string letters = UnscrolledLetters();
    letters[static_cast<std::size_t>(c.row - 1)] = '!';
    EXPECT_EQ(LastColumn(s), letters);  // writing up to column 80 never scrolls
    EXPECT_TRUE(s.Pending());
    EXPECT_EQ(s.RawRow(), c.row);
    EXPECT_EQ(s.RawCol(), 80);
    EXPECT_EQ(s.CursorRow(), c.next_row);
    EXPECT_EQ(s.CursorCol(), 1);

    s.Put("Z", Ending::kNone);
    EXPECT_EQ(s.CharAt(c.next_row, 1), 'Z');
    EXPECT_EQ(s.RawRow(), c.next_row);
    EXPECT_EQ(s.RawCol(), 2);
    EXPECT_EQ(s.CharAt(c.top, 40), c.next_scrolls ? Letter(c.top + 1) : Letter(c.top));
  }
}

TEST(TextScreen, PendingCursorTable) {
  struct Case {
    std::string text;
    Ending ending;
    int row, col;  // the cursor afterwards
  };
  // 80 characters in row 10 (scroll rows 1-24), then the text.
  const Case cases[] = {
      {"", Ending::kLine, 11, 1},  // one line end, not two
      {"\n", Ending::kNone, 11, 1},
      {"ab", Ending::kNone, 11, 3},     // the Fit rule's line end is the pending one
      {"", Ending::kZone, 11, 1},       // past column 57: a line end
      {"\t", Ending::kNone, 11, 9},     // blanks in columns 1-8 of the next row
      {"\x1d", Ending::kNone, 10, 79},  // left from column 80
      {"\x1c", Ending::kNone, 11, 1},   // right at the row's end
      {"\x1e", Ending::kNone, 9, 80},   // up keeps column 80
      {"\a", Ending::kNone, 11, 1},     // a beep keeps the pending state
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    TextScreen s = Lettered(1, 24, 10, 1);
    s.Put(std::string(kCols, 'x'), Ending::kNone);
    s.Put(c.text, c.ending);
    EXPECT_EQ(s.CursorRow(), c.row);
    EXPECT_EQ(s.CursorCol(), c.col);
    EXPECT_EQ(Cells(s, 10, 1, kCols), std::string(kCols, 'x'));
    EXPECT_EQ(s.CharAt(12, 1), Letter(12));
  }
  TextScreen s = Lettered(1, 24, 10, 1);
  s.Put(std::string(kCols, 'x'), Ending::kNone);
  s.MoveTo(10, 5);  // a move ends the pending state
  s.Put("Q", Ending::kNone);
  EXPECT_EQ(s.CharAt(10, 5), 'Q');
  EXPECT_EQ(s.CursorRow(), 10);
}

TEST(TextScreen, LineEndTable) {
  struct Case {
    int top, bottom, row, col;
    int want_row;
    bool scrolls;
  };
  const Case cases[] = {
      {7, 24, 24, 10, 24, true},  // only rows 7-24 move; 1-6 and 25 stay
      {7, 24, 25, 10, 24, true},  // row 25 below the scroll rows
      {7, 24, 10, 10, 11, false}, {1, 25, 25, 1, 25, true},
      {1, 24, 24, 80, 24, true},  {5, 5, 5, 3, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("rows " + std::to_string(c.top) + "-" + std::to_string(c.bottom) + ", row " +
                 std::to_string(c.row));
    TextScreen s = Lettered(c.top, c.bottom, c.row, c.col);
    s.SetColor(15, 1);
    s.LineEnd();
    EXPECT_EQ(s.RawRow(), c.want_row);
    EXPECT_EQ(s.RawCol(), 1);
    EXPECT_EQ(LastColumn(s), c.scrolls ? ScrolledLetters(c.top, c.bottom) : UnscrolledLetters());
    if (c.scrolls) {
      EXPECT_EQ(Cells(s, c.bottom, 1, kCols), std::string(kCols, ' '));
      EXPECT_EQ(s.ColorAt(c.bottom, 1), 0x1F);  // blanked in the current colors
    }
  }
}

TEST(TextScreen, ZoneEndingTable) {
  struct Case {
    int col;
    std::string text;
    int want_row, want_col;
  };
  const Case cases[] = {
      {1, "", 5, 15},  {1, "abc", 5, 15}, {14, "", 5, 15}, {15, "", 5, 29},       {30, "", 5, 43},
      {56, "", 5, 57}, {57, "", 6, 1},    {70, "", 6, 1},  {50, "1234567", 6, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.col) + " " + c.text);
    TextScreen s = Lettered(1, 24, 5, c.col);
    s.Put(c.text, Ending::kZone);
    EXPECT_EQ(s.RawRow(), c.want_row);
    EXPECT_EQ(s.RawCol(), c.want_col);
    const int length = static_cast<int>(c.text.size());
    const int blanks = c.want_row == 5 ? c.want_col - c.col - length : 0;  // none at a line end
    const std::string written = c.text + std::string(std::size_t(blanks), ' ');
    EXPECT_EQ(Cells(s, 5, c.col, int(written.size())), written);
    const int next = c.col + int(written.size());
    if (next <= kCols) {
      EXPECT_EQ(s.CharAt(5, next), Letter(5));
    }
    EXPECT_EQ(s.CharAt(6, 1), Letter(6));
  }
}

TEST(TextScreen, HistoryLineLayout) {
  TextScreen s;
  s.SetScrollRows(7, 24);
  s.MoveTo(7, 1);
  s.Put("", Ending::kLine);
  s.PutNumber(10, Ending::kZone);
  s.Put("1234", Ending::kZone);
  s.Put("+", Ending::kNone);
  s.PutNumber(2, Ending::kNone);
  s.Put(" ", Ending::kNone);
  s.Put("-", Ending::kNone);
  s.PutNumber(1, Ending::kNone);
  EXPECT_EQ(Cells(s, 8, 1, 38), " 10           1234          + 2  - 1  ");
  EXPECT_EQ(s.CursorRow(), 8);
  EXPECT_EQ(s.CursorCol(), 38);
}

TEST(TextScreen, PutNumberTable) {
  struct Case {
    float x;
    int col;
    std::string cells;  // what lands from where the text starts
    int start_row, start_col;
  };
  const Case cases[] = {
      {3, 1, " 3 ", 3, 1},          {-2, 1, "-2 ", 3, 1}, {0.5f, 1, " .5 ", 3, 1},
      {3, 78, " 3 ", 3, 78},  // three columns left: fits, cursor pending
      {3, 79, " 3 ", 4, 1},   // two left: a line end first
      {12345, 75, " 12345 ", 4, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.x) + " from column " + std::to_string(c.col));
    TextScreen s;
    s.MoveTo(3, c.col);
    EXPECT_EQ(s.PutNumber(c.x, Ending::kNone), 0);
    EXPECT_EQ(Cells(s, c.start_row, c.start_col, int(c.cells.size())), c.cells);
    EXPECT_EQ(s.RawRow(), c.start_row);
    EXPECT_EQ(s.RawCol(), std::min(c.start_col + int(c.cells.size()), kCols));
  }
}

TEST(TextScreen, FitRuleTable) {
  struct Case {
    int col;
    std::string text;
    char first;  // the first character shown and where it lands
    int row, at;
  };
  const Case cases[] = {
      {1, std::string(85, 'x'), 'x', 5, 1},  // column 1: no line end however long
      {71, "abcdefghij", 'a', 5, 71},        // exactly the ten columns left
      {71, "abcdefghijk", 'a', 6, 1},        // one more: a line end first
      {79, "ab\ncdefg", 'a', 5, 79},         // measured up to the line end code
      {80, "\a\ax", 'x', 5, 80},             // beeps take no column
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.col) + " " + testing::PrintToString(c.text));
    TextScreen s;
    s.MoveTo(5, c.col);
    s.Put(c.text, Ending::kNone);
    EXPECT_EQ(s.CharAt(c.row, c.at), c.first);
    if (c.row == 6) {
      EXPECT_EQ(s.CharAt(5, c.col), ' ');
    }
  }
}

TEST(TextScreen, CursorCodeTable) {
  struct Case {
    int top, bottom, row, col;
    char code;
    int want_row, want_col;
  };
  const Case cases[] = {
      {1, 24, 5, 10, '\n', 6, 1},  {1, 24, 5, 10, '\r', 6, 1},  {7, 24, 12, 30, '\v', 7, 1},
      {1, 24, 5, 10, 28, 5, 11},   {1, 24, 5, 80, 28, 6, 1},    {1, 24, 24, 80, 28, 24, 80},
      {1, 24, 25, 80, 28, 25, 80}, {1, 24, 5, 10, 29, 5, 9},    {1, 24, 5, 1, 29, 4, 80},
      {7, 24, 7, 1, 29, 7, 1},     {1, 24, 25, 1, 29, 25, 1},   {1, 24, 5, 10, 30, 4, 10},
      {7, 24, 7, 10, 30, 7, 10},   {7, 24, 25, 10, 30, 25, 10}, {1, 24, 5, 10, 31, 6, 10},
      {7, 24, 24, 10, 31, 24, 10}, {7, 24, 25, 10, 31, 25, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code) + " at " + std::to_string(c.row) + "," +
                 std::to_string(c.col));
    TextScreen s = Lettered(c.top, c.bottom, c.row, c.col);
    const auto image = s.Image();
    EXPECT_EQ(s.Put(std::string(1, c.code), Ending::kNone), 0);
    EXPECT_EQ(s.RawRow(), c.want_row);
    EXPECT_EQ(s.RawCol(), c.want_col);
    EXPECT_FALSE(s.Pending());
    EXPECT_EQ(s.Image(), image);  // moves write nothing
  }
}

TEST(TextScreen, TabTable) {
  struct Case {
    int col;
    int want_col;  // 81: pending after column 80
  };
  const Case cases[] = {{1, 9}, {5, 9}, {9, 17}, {72, 73}, {73, 81}, {80, 81}};
  for (const auto& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.col));
    TextScreen s = Lettered(1, 24, 5, c.col);
    s.Put("\t", Ending::kNone);
    EXPECT_EQ(s.Pending(), c.want_col == 81);
    EXPECT_EQ(s.RawRow(), 5);
    EXPECT_EQ(std::min(c.want_col, kCols), s.RawCol());
    EXPECT_EQ(Cells(s, 5, c.col, c.want_col - c.col),
              std::string(std::size_t(c.want_col - c.col), ' '));
    if (c.want_col <= kCols) {
      EXPECT_EQ(s.CharAt(5, c.want_col), Letter(5));
    }
  }
}

TEST(TextScreen, BeepsAreCountedAndOtherCodesShown) {
  TextScreen s;
  s.SetColor(14, 1);
  EXPECT_EQ(s.Put("a\ab\a", Ending::kNone), 2);
  EXPECT_EQ(Cells(s, 1, 1, 3), "ab ");
  const std::string glyphs{'\0', '\b', '\x7f', '\x1b', '\x01', '\xfe', '\xff'};
  s.MoveTo(2, 1);
  s.Put(glyphs, Ending::kNone);
  EXPECT_EQ(Cells(s, 2, 1, int(glyphs.size())), glyphs);
  EXPECT_EQ(s.ColorAt(2, 7), 0x1E);
  EXPECT_EQ(s.CursorCol(), int(glyphs.size()) + 1);
}

TEST(TextScreen, ScrollRowsAndReset) {
  TextScreen s;
  s.MoveTo(10, 10);
  s.SetScrollRows(7, 20);
  EXPECT_EQ(s.RawRow(), 7);
  EXPECT_EQ(s.RawCol(), 1);
  s.SetColor(25, 14);
  s.SetCursorShape({true, 1, 14});
  s.Put("hello", Ending::kNone);
  EXPECT_TRUE(s.AnyBlinking());
  s.Reset();
  EXPECT_EQ(s, [] {
    TextScreen fresh;
    fresh.SetColor(25, 14);
    fresh.SetCursorShape({true, 1, 14});
    return fresh;
  }());
}

TEST(TextScreen, RefusalTable) {
  struct Case {
    int top;  // scroll rows top to 24, cursor two rows below top
    std::function<void(TextScreen&)> act;
    std::string message;
  };
  const Case cases[] = {
      {1, [](TextScreen& s) { s.MoveTo(30, 1); },
       "MoveCursor: row 30 is outside the scroll rows 1 to 24 and is not row 25"},
      {7, [](TextScreen& s) { s.MoveTo(3, 1); },
       "MoveCursor: row 3 is outside the scroll rows 7 to 24 and is not row 25"},
      {1, [](TextScreen& s) { s.MoveTo(1, 0); }, "MoveCursor: column 0 is outside 1 to 80"},
      {1, [](TextScreen& s) { s.MoveTo(25, 81); }, "MoveCursor: column 81 is outside 1 to 80"},
      {1, [](TextScreen& s) { s.SetColor(32); }, "SetColor: foreground 32 is outside 0 to 31"},
      {1, [](TextScreen& s) { s.SetColor(-1, 0); }, "SetColor: foreground -1 is outside 0 to 31"},
      {1, [](TextScreen& s) { s.SetColor(15, 16); }, "SetColor: background 16 is outside 0 to 15"},
      {1, [](TextScreen& s) { s.SetScrollRows(0, 24); }, "SetScrollRows: row 0 is outside 1 to 25"},
      {1, [](TextScreen& s) { s.SetScrollRows(1, 26); },
       "SetScrollRows: row 26 is outside 1 to 25"},
      {1, [](TextScreen& s) { s.SetScrollRows(10, 5); },
       "SetScrollRows: top row 10 is below bottom row 5"},
      {1,
       [](TextScreen& s) {
         s.SetCursorShape({true, 32, 0});
       },
       "MoveCursor: start line 32 is outside 0 to 31"},
      {1,
       [](TextScreen& s) {
         s.SetCursorShape({true, 0, -1});
       },
       "MoveCursor: stop line -1 is outside 0 to 31"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    TextScreen s;
    s.SetScrollRows(c.top, 24);
    s.MoveTo(c.top + 2, 4);
    const TextScreen before = s;
    try {
      c.act(s);
      ADD_FAILURE() << "not refused";
    } catch (const FatalError& e) {
      EXPECT_EQ(e.what(), c.message);
    }
    EXPECT_EQ(s, before);  // a refused request changes nothing
  }
  TextScreen s;
  s.MoveTo(25, 80);  // row 25 is always open, below the scroll rows too
  s.SetScrollRows(25, 25);
  EXPECT_EQ(s.RawRow(), 25);
}

}  // namespace
}  // namespace console
