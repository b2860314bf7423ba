// SPDX-License-Identifier: MIT
#include "console/screen_damage.h"

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "console/text_screen.h"
#include "support/random_text.h"

namespace console {
namespace {

using test_support::RandomOperation;

std::string Where(int row, int col) {
  return "row " + std::to_string(row) + " col " + std::to_string(col);
}

// Checks the damage against a full comparison of the two screens: it covers every cell that
// differs, and following it (the scroll rows moved, then the written cells drawn from
// `after`) turns `before` into `after` exactly. Returns the first cell where it fails, or "".
std::string CheckDamage(const TextScreen& before, const ScreenDamage& damage,
                        const TextScreen& after) {
  const ScreenDamage::Scroll& scroll = damage.Scrolled();
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      const auto cell = [&](const TextScreen& s, int r) {
        return std::pair{s.CharAt(r, col), s.ColorAt(r, col)};
      };
      // Covers may claim too much but not too little: an unchanged cell that is covered passes, a
      // changed one that isn't fails.
      if (cell(before, row) != cell(after, row) && !damage.Covers(row, col)) {
        return "uncovered change at " + Where(row, col);
      }
      // CoversRow has to agree with Covers: if it says no for a row, no cell of that row may be
      // covered, or a drawer that skips rows by it would leave old cells standing.
      if (!damage.CoversRow(row) && damage.Covers(row, col))
        return "row not covered at " + Where(row, col);
      // A written cell is drawn from `after`, so it is right by definition. What remains has to be
      // explained by the scroll alone.
      if (damage.Written(row, col)) continue;
      int from = row;
      // Scrolling goes upward, so a row now shows what stood `count` rows below it. With scroll
      // {5, 7, 2}, row 5 comes from row 7, while rows 6 and 7 would come from 8 and 9, past the
      // bottom. Nothing in `before` can supply those, so they must be marked written.
      if (scroll.count > 0 && row >= scroll.top && row <= scroll.bottom) {
        from = row + scroll.count;
        if (from > scroll.bottom) return "row scrolled in but not written at " + Where(row, col);
      }
      if (cell(before, from) != cell(after, row)) return "moved cell differs at " + Where(row, col);
    }
  }
  return "";
}

TEST(ScreenDamage, EveryOperationsDamageAgreesWithAFullComparison) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    TextScreen screen;
    for (int step = 0; step < 60; ++step) {
      // Empties the record before the copy. A new screen starts with everything damaged, and with
      // that left in, the check would not be about this one operation.
      screen.TakeDamage();
      const TextScreen before = screen;
      RandomOperation(random, screen);
      const std::string failure = CheckDamage(before, screen.TakeDamage(), screen);
      ASSERT_EQ(failure, "") << "seed " << seed << " step " << step;
    }
  }
}

// A run of operations whose damage is kept, the scroll rows changing between scrolls: as the
// screen records it, and as the console adds up each operation's own.
TEST(ScreenDamage, ARunsDamageAgreesWithAFullComparison) {
  for (unsigned seed = 1; seed <= 300; ++seed) {
    std::mt19937 random(seed);
    TextScreen screen;
    for (int run = 0; run < 8; ++run) {
      screen.TakeDamage();
      const TextScreen before = screen;
      ScreenDamage added;
      // Copied after TakeDamage, so its record starts empty too. It is never taken during the run
      // and piles up inside the screen, while `screen` is emptied at each step into `added`.
      TextScreen recorded = screen;
      const int length = test_support::Between(random, 1, 30);
      for (int step = 0; step < length; ++step) {
        // The generator is copied before it is used, so both screens, equal so far, get the same
        // operation. Drawing twice from `random` would let them drift apart, and `recorded` could
        // no longer be checked against the same `before`.
        std::mt19937 same = random;
        RandomOperation(random, screen);
        RandomOperation(same, recorded);
        added.Add(screen.TakeDamage());
      }
      ASSERT_EQ(CheckDamage(before, added, screen), "") << "seed " << seed << " run " << run;
      ASSERT_EQ(CheckDamage(before, recorded.Damage(), recorded), "")
          << "seed " << seed << " run " << run;
    }
  }
}

// The cells of rows `top` to `bottom`, columns `left` to `right`.
std::set<std::pair<int, int>> Block(int top, int bottom, int left = 1, int right = kCols) {
  std::set<std::pair<int, int>> cells;
  for (int row = top; row <= bottom; ++row) {
    for (int col = left; col <= right; ++col) cells.insert({row, col});
  }
  return cells;
}

// What single operations report, exactly: which cells they wrote and how the rows moved.
TEST(ScreenDamage, WhatAnOperationReportsTable) {
  struct Case {
    const char* name;
    int top, bottom, row, col;  // the scroll rows and the cursor it starts from
    std::function<void(TextScreen&)> operation;
    std::set<std::pair<int, int>> written;
    ScreenDamage::Scroll scroll;
  };
  const auto put = [](const std::string& text, Ending ending = Ending::kNone) {
    // Captures by value: the operation runs later, in the loop below, when the parameters `text`
    // and `ending` are long gone.
    return [=](TextScreen& s) { s.Put(text, ending); };
  };
  // Written cells are named by where they end up. The X is put at row 24, column 1, then the line
  // end scrolls it to row 23, and the whole of row 24 is new.
  std::set<std::pair<int, int>> x_and_row24 = Block(24, 24);
  x_and_row24.insert({23, 1});
  // The literal "A\x1c" "B" is split because the B would otherwise be read as a third hex digit.
  // In the case with five returns, two take the cursor from row 5 to row 7 and three scroll, so
  // the count is 3 and all three rows are new. The number -7 takes three cells: sign, digit and
  // the blank after it.
  const Case cases[] = {
      {"two letters", 1, 24, 3, 5, put("AB"), {{3, 5}, {3, 6}}, {}},
      {"a cell stepped over stays",
       1,
       24,
       3,
       5,
       put("A\x1c"
           "B"),
       {{3, 5}, {3, 7}},
       {}},
      {"a line end on the bottom scroll row scrolls",
       1,
       24,
       24,
       1,
       put("X", Ending::kLine),
       x_and_row24,
       {1, 24, 1}},
      {"scroll rows scroll on their own", 5, 7, 7, 1, put("\r\r"), Block(6, 7), {5, 7, 2}},
      {"more scrolling than rows", 5, 7, 5, 1, put("\r\r\r\r\r"), Block(5, 7), {5, 7, 3}},
      {"row 25 scrolls the scroll rows", 5, 7, 25, 1, put("\r"), Block(7, 7), {5, 7, 1}},
      {"clear blanks the scroll rows",
       5,
       7,
       5,
       1,
       [](TextScreen& s) { s.Clear(); },
       Block(5, 7),
       {}},
      {"a tab blanks to the next stop", 1, 24, 3, 1, put("\t"), Block(3, 3, 1, 8), {}},
      {"a number and its blank",
       1,
       24,
       3,
       1,
       [](TextScreen& s) { s.PutNumber(-7, Ending::kNone); },
       Block(3, 3, 1, 3),
       {}},
      {"settings and moves write nothing",
       1,
       24,
       3,
       1,
       [](TextScreen& s) {
         s.SetColor(14, 1);
         s.SetCursorShape({true, 0, 13});
         s.Put("\x1e\x1f\x1c\x1d\x0b\a", Ending::kNone);
       },
       {},
       {}},
      {"a cell set",
       1,
       24,
       3,
       1,
       [](TextScreen& s) { s.SetCell(25, 80, 'z', 0x1E); },
       {{25, 80}},
       {}},
  };
  for (const Case& c : cases) {
    TextScreen screen;
    screen.SetScrollRows(c.top, c.bottom);
    screen.MoveTo(c.row, c.col);
    // Drops the new screen's full damage and whatever the setup recorded, so that only the
    // operation is measured.
    screen.TakeDamage();
    c.operation(screen);
    const ScreenDamage damage = screen.TakeDamage();
    EXPECT_FALSE(damage.IsEverything()) << c.name;
    EXPECT_EQ(damage.Scrolled().count, c.scroll.count) << c.name;
    // With a count of 0 the top and bottom rows mean nothing, so they are not compared.
    if (c.scroll.count > 0) {
      EXPECT_EQ(damage.Scrolled(), c.scroll) << c.name;
    }
    EXPECT_EQ(damage.Nothing(), c.written.empty() && c.scroll.count == 0) << c.name;
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        // Exact both ways, unlike CheckDamage: a cell marked without need fails here as well.
        ASSERT_EQ(damage.Written(row, col), c.written.count({row, col}) == 1)
            << c.name << " at " << Where(row, col);
      }
    }
  }
}

TEST(ScreenDamage, ResetsAndLoadsAreEverything) {
  TextScreen screen;
  EXPECT_TRUE(screen.TakeDamage().IsEverything());  // a new screen was never shown
  // Taking the damage empties the record, so a second take finds nothing.
  EXPECT_TRUE(screen.TakeDamage().Nothing());
  screen.Reset();
  EXPECT_TRUE(screen.TakeDamage().IsEverything());
  // The byte is stored through the returned image after the call is over, so the screen can't tell
  // which cell changes and has to report them all.
  screen.MutableImage()[0] = 'x';
  EXPECT_TRUE(screen.TakeDamage().IsEverything());
}

TEST(ScreenDamage, TheRecordIsNoPartOfTheScreensValue) {
  TextScreen written, fresh;
  // The cell keeps its value but is still marked: marks follow writes, not differences.
  written.SetCell(1, 1, ' ', 7);  // as it was
  EXPECT_FALSE(written.Damage().Nothing());
  written.TakeDamage();
  // The records differ here, `written` being emptied and `fresh` still holding a new screen's full
  // damage, so equality has to leave them out.
  EXPECT_EQ(written, fresh);
}

TEST(ScreenDamage, AddingScrollsOfTheSameRowsMovesTheMarksAlong) {
  ScreenDamage damage;
  damage.MarkCell(10, 3);
  damage.MarkCell(2, 4);
  damage.MarkCell(25, 1);  // below the scroll rows
  ScreenDamage later;
  later.ScrollUp(2, 24);
  later.ScrollUp(2, 24);
  damage.Add(later);
  // Two scrolls of one row over the same rows add up to a single scroll by 2.
  EXPECT_EQ(damage.Scrolled(), (ScreenDamage::Scroll{2, 24, 2}));
  EXPECT_TRUE(damage.Written(8, 3));  // moved up two rows with its row
  EXPECT_FALSE(damage.Written(10, 3));
  // Row 2 less 2 is row 0, above the top scroll row, so the mark is dropped and must not turn up
  // in row 1 either.
  EXPECT_FALSE(damage.Written(2, 4));  // scrolled away at the top
  EXPECT_FALSE(damage.Written(1, 4));
  EXPECT_TRUE(damage.Written(25, 1));                             // outside the scroll rows: stays
  EXPECT_TRUE(damage.Written(23, 50) && damage.Written(24, 50));  // scrolled in
  // Row 22 holds what was row 24: moved, not written.
  EXPECT_FALSE(damage.Written(22, 50));
}

TEST(ScreenDamage, ScrollsOfOtherRowsMakeTheEarlierRowsWritten) {
  ScreenDamage damage;
  damage.ScrollUp(1, 3);
  damage.ScrollUp(5, 10);
  // A record describes one scroll only. The later one is kept, and rows 1 to 3 of the earlier one
  // are marked written in full, so they are redrawn instead of moved.
  EXPECT_EQ(damage.Scrolled(), (ScreenDamage::Scroll{5, 10, 1}));
  for (int row = 1; row <= 3; ++row) EXPECT_TRUE(damage.Written(row, 40)) << row;
  EXPECT_FALSE(damage.Written(4, 40));
  EXPECT_FALSE(damage.Written(9, 40));
  EXPECT_TRUE(damage.Written(10, 40));
  // Covers takes in moved rows as well as written cells: row 9 now shows the old row 10 without
  // being written.
  EXPECT_TRUE(damage.Covers(9, 40));  // moved
  EXPECT_FALSE(damage.Covers(11, 40));
}

}  // namespace
}  // namespace console
