// SPDX-License-Identifier: MIT
#include "hosts/terminal/painter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "hosts/terminal/terminal_strings.h"
#include "hosts/terminal/terminal_writer.h"
#include "hosts/terminal/text_view.h"
#include "hosts/terminal/virtual_terminal.h"
#include "support/random_text.h"

namespace hosts::terminal {
namespace {

using console::test_support::Between;
using test_support::VirtualTerminal;

// Control strings as a 256-color xterm describes them.
ControlStrings Xterm() {
  // The strings are terminfo templates. In move, %i adds one to both parameters, so Paint's
  // zero-based row 3, column 58 comes out as ESC [4;59H.
  ControlStrings s;
  s.move = "\x1b[%i%p1%d;%p2%dH";
  s.clear = "\x1b[H\x1b[2J";
  s.plain = "\x1b[m";
  s.bold = "\x1b[1m";
  s.reverse = "\x1b[7m";
  s.hide_cursor = "\x1b[?25l";
  s.show_cursor = "\x1b[?25h";
  // Writes the character once, then asks for count minus one further copies: a blank with count 40
  // becomes " ESC[39b".
  s.repeat = "%p1%c\x1b[%p2%{1}%-%db";
  s.cursor_style = "\x1b[%p1%d q";
  for (int n = 0; n < 256; ++n) {
    s.foreground[static_cast<std::size_t>(n)] = "\x1b[38;5;" + std::to_string(n) + "m";
    s.background[static_cast<std::size_t>(n)] = "\x1b[48;5;" + std::to_string(n) + "m";
  }
  return s;
}

// The pen's fields are foreground, background, bold and reverse. A color of -1, as used further
// down, leaves the terminal's own color.
constexpr Pen kWhiteOnBrown{231, 130, false, false};

Cell Glyph(const char* glyph, Pen pen = kWhiteOnBrown) { return Cell::Of(glyph, pen); }

// A terminal that shows `picture` already, its pen `pen`, its cursor hidden at row, col.
TerminalState Showing(const CellPicture& picture, Pen pen, int row, int col) {
  // With screen_known or pen_known unset, Paint would reset and clear the terminal before drawing,
  // and the short expected strings below could not match.
  TerminalState state;
  state.shown = picture;
  state.screen_known = state.pen_known = true;
  state.pen = pen;
  state.row = row;
  state.col = col;
  // 0 stands for a cursor known to be hidden and 1 for one known to be shown. A test whose picture
  // has a visible cursor sets it to 1 if no show string is to be sent.
  state.cursor_shown = 0;
  return state;
}

// Paint brings the state up to date while it appends to out. A second call with the same state
// therefore yields just the difference from the first, which is nothing if the picture is the
// same.
std::string PaintOnce(TerminalState& state, const CellPicture& wanted,
                      const ControlStrings& strings = Xterm()) {
  std::string out;
  Paint(state, wanted, strings, out);
  return out;
}

// A screen of brown cells with the cursor in the entry field, as the board stands.
CellPicture Board() {
  CellPicture board(25, 80);
  for (int r = 0; r < 25; ++r) {
    for (int c = 0; c < 80; ++c) board.At(r, c) = Glyph(" ");
  }
  // Counted from zero, so going back to the entry field is sent as ESC [5;16H.
  board.cursor = {true, 4, 15, CursorStyle::kBlock};
  return board;
}

TEST(Painter, AClockTickIsTwoMovesAndTheDigit) {
  CellPicture before = Board();
  before.At(3, 58) = Glyph("1");
  TerminalState state = Showing(before, kWhiteOnBrown, 4, 15);
  // Showing leaves the cursor hidden. Cursor and style must already match the board's, or the show
  // and style strings would be added to the two moves.
  state.cursor_shown = 1;
  state.style = static_cast<int>(CursorStyle::kBlock);
  CellPicture after = before;
  after.At(3, 58) = Glyph("2");
  const std::string sent = PaintOnce(state, after);
  // The first move goes from the entry field to the digit, and the second puts the visible cursor
  // back. That is 7 + 1 + 7 = 15 bytes, the limit checked next.
  EXPECT_EQ(sent, "\x1b[4;59H2\x1b[5;16H");
  EXPECT_LE(sent.size(), 15U);
  EXPECT_EQ(PaintOnce(state, after), "");  // nothing changed, nothing sent
}

TEST(Painter, NeighbouringGlyphsNeedNoMoveButTheMarginDoes) {
  CellPicture blank(2, 80);
  TerminalState state = Showing(blank, Pen{}, 0, 0);
  CellPicture wanted = blank;
  wanted.At(0, 78) = Glyph("a", Pen{});
  wanted.At(0, 79) = Glyph("\xE2\x96\xA0", Pen{});  // one cell, three bytes
  wanted.At(1, 0) = Glyph("c", Pen{});              // the terminal's wrapping is not relied on
  // After "a" the terminal stands at column 79 already, so the block follows without a move. Past
  // column 79 the position depends on how the terminal wraps, so the next row gets a move of its
  // own.
  EXPECT_EQ(PaintOnce(state, wanted), "\x1b[1;79Ha\xE2\x96\xA0\x1b[2;1Hc");
}

TEST(Painter, RunsOfPlainCharactersGoOutAsRepeatsWhereShorter) {
  CellPicture before(1, 80);
  // Filling the row with another character makes all 80 cells of the wanted picture a change,
  // blanks too. Otherwise the blanks would be skipped and there would be no long runs.
  for (int c = 0; c < 80; ++c) before.At(0, c) = Glyph("z", Pen{});
  TerminalState state = Showing(before, Pen{}, 0, 0);
  CellPicture wanted(1, 80);
  for (int c = 40; c < 43; ++c) wanted.At(0, c) = Glyph("x", Pen{});  // the repeat is longer
  for (int c = 43; c < 45; ++c) wanted.At(0, c) = Glyph("\xE2\x96\xA0", Pen{});  // not ASCII
  // Cells 0-39 are 40 blanks: one written and 39 repeated. A repeat for the three x would take
  // five bytes against three. The 35 blanks from cell 45 on are one and 34 more.
  EXPECT_EQ(PaintOnce(state, wanted), " \x1b[39bxxx\xE2\x96\xA0\xE2\x96\xA0 \x1b[34b");
}

TEST(Painter, ThePenSendsOnlyWhatChanges) {
  struct Case {
    Pen from;
    Pen to;
    std::string sent;
  };
  // Adding bold or one color costs one string. Taking bold away has no string of its own, so the
  // pen is reset with plain and both colors must be sent again. In the last case 0xAA5500 splits
  // into 170, 85 and 0, while background 130 is unchanged and not repeated.
  const Case cases[] = {
      {kWhiteOnBrown, kWhiteOnBrown, ""},
      {kWhiteOnBrown, {231, 19, false, false}, "\x1b[48;5;19m"},
      {kWhiteOnBrown, {227, 130, false, false}, "\x1b[38;5;227m"},
      {kWhiteOnBrown, {231, 130, true, false}, "\x1b[1m"},
      {{231, 130, true, false}, kWhiteOnBrown, "\x1b[m\x1b[38;5;231m\x1b[48;5;130m"},
      {kWhiteOnBrown, {-1, -1, false, true}, "\x1b[m\x1b[7m"},
      {kWhiteOnBrown, Pen{}, "\x1b[m"},
      {kWhiteOnBrown, {kRgbColor + 0xAA5500, 130, false, false}, "\x1b[38;2;170;85;0m"},
  };
  for (const Case& c : cases) {
    CellPicture before(1, 2);
    // The glyph changes from a to b in all cases. With an unchanged pen and glyph the first case
    // would send nothing, and its empty pen string would prove little. The state starts at this
    // cell, so no move gets in between.
    before.At(0, 0) = Glyph("a", c.from);
    TerminalState state = Showing(before, c.from, 0, 0);
    CellPicture wanted = before;
    wanted.At(0, 0) = Glyph("b", c.to);
    EXPECT_EQ(PaintOnce(state, wanted), c.sent + "b") << c.to.fg << " on " << c.to.bg;
  }
}

TEST(Painter, TheCursorIsHiddenFirstAndShownLastOnlyOnChange) {
  CellPicture wanted(1, 4);
  TerminalState state = Showing(wanted, Pen{}, 0, 0);
  wanted.cursor = {true, 0, 2, CursorStyle::kUnderline};
  // Position and shape come before the show string, so the cursor does not appear at its old place
  // first. Style 3 is the underline and 1, below, the block.
  EXPECT_EQ(PaintOnce(state, wanted), "\x1b[1;3H\x1b[3 q\x1b[?25h");
  EXPECT_EQ(PaintOnce(state, wanted), "");
  wanted.cursor.style = CursorStyle::kBlock;
  // A new shape alone needs neither a move nor a show string.
  EXPECT_EQ(PaintOnce(state, wanted), "\x1b[1 q");
  wanted.cursor.visible = false;
  wanted.At(0, 0) = Glyph("q", Pen{});
  // The hide string precedes the move, so the cursor is not seen travelling to the changed cell.
  EXPECT_EQ(PaintOnce(state, wanted), "\x1b[?25l\x1b[1;1Hq");
}

TEST(Painter, ATerminalNotKnownIsClearedAndDrawnWhole) {
  CellPicture wanted(1, 3);
  wanted.At(0, 1) = Glyph("x");
  TerminalState state;
  // The reset comes before the clear because terminals such as xterm fill a cleared screen with
  // the current background. Clearing leaves blanks in the default pen, so the one cell that
  // differs is all that is drawn.
  const std::string whole = "\x1b[m\x1b[H\x1b[2J\x1b[?25l\x1b[1;2H\x1b[38;5;231m\x1b[48;5;130mx";
  EXPECT_EQ(PaintOnce(state, wanted), whole);
  EXPECT_EQ(PaintOnce(state, wanted), "");
  // The same bytes must come again, the hide string too: Forget has to drop what is known of the
  // screen, the pen and the cursor.
  state.Forget();
  EXPECT_EQ(PaintOnce(state, wanted), whole);
}

TEST(Painter, TheLastCellIsLeftAloneWhereItWouldScroll) {
  ControlStrings s = Xterm();
  // For terminals that wrap as soon as the last column is written: a character in the bottom right
  // corner would scroll the whole screen up. The second row therefore ends after two of its three
  // cells.
  s.skip_last_cell = true;
  CellPicture wanted(2, 3);
  for (int r = 0; r < 2; ++r) {
    for (int c = 0; c < 3; ++c) wanted.At(r, c) = Glyph("o", Pen{});
  }
  TerminalState state = Showing(CellPicture(2, 3), Pen{}, 0, 0);
  EXPECT_EQ(PaintOnce(state, wanted, s), "ooo\x1b[2;1Hoo");
}

TEST(Painter, ARefusedWriteForgetsTheTerminal) {
  // Descriptor -1 makes the write fail. How much of a failed write arrived cannot be relied on, so
  // the pending bytes are dropped and the next Show starts over with a reset, as for an unknown
  // terminal.
  TerminalWriter writer(-1, Xterm());
  CellPicture wanted(1, 2);
  writer.Show(wanted);
  EXPECT_FALSE(writer.Flush());
  EXPECT_EQ(writer.Pending(), "");
  EXPECT_FALSE(writer.State().screen_known);
  writer.Show(wanted);
  EXPECT_EQ(writer.Pending().substr(0, 3), "\x1b[m");
}

TEST(Painter, OlderColorStringsNumberRedAndBlueThePcWay) {
  // ANSI red on ANSI yellow (brown) through setf and setb.
  EXPECT_EQ(PaletteColorString("", "\x1b[3%p1%dm", 8, 1, true), "\x1b[34m");
  // The older numbering swaps the bits of red and blue: red 1 (001) becomes 4 (100), and yellow 3
  // (011) becomes 6 (110).
  EXPECT_EQ(PaletteColorString("", "\x1b[4%p1%dm", 8, 3, false), "\x1b[46m");
  // Beyond the description's colors, the ANSI and xterm forms.
  EXPECT_EQ(PaletteColorString("\x1b[3%p1%dm", "", 8, 130, true), "\x1b[38;5;130m");
  // Color 12 is the bright form of 4, and bright backgrounds start at 100, hence 104.
  EXPECT_EQ(PaletteColorString("\x1b[3%p1%dm", "", 8, 12, false), "\x1b[104m");
}

// --- replayed into a virtual terminal ------------------------------------------------------

// A random picture changed from `from` here and there (or everywhere), in pens of this depth.
CellPicture Changed(std::mt19937& random, const CellPicture& from, ColorDepth depth) {
  // One-byte glyphs and glyphs of two and three bytes are mixed, because each takes one cell and
  // the column must advance by one whatever the byte count. The index drawn below must stay within
  // these nine entries.
  static const char* const kGlyphs[] = {
      " ", "a", "Z", "0", "\xE2\x96\x88", "\xE2\x96\x80", "\xC3\xA9", "\xE2\x94\x80", "~"};
  CellPicture picture = from;
  // One frame in ten gets as many changes as there are cells, the others 0 to 30. Cells are picked
  // at random and may be hit twice, so even a large change can leave some as they were.
  const int changes =
      Between(random, 0, 9) == 0 ? picture.Rows() * picture.Cols() : Between(random, 0, 30);
  for (int i = 0; i < changes; ++i) {
    const int fg = Between(random, 0, 15), bg = Between(random, 0, 7);
    picture.At(Between(random, 0, picture.Rows() - 1), Between(random, 0, picture.Cols() - 1)) =
        Cell::Of(kGlyphs[Between(random, 0, 8)], PenFor(fg, bg, depth));
  }
  // In the other three quarters of the frames the cursor stays as in the earlier picture, so Paint
  // must bring it back after drawing elsewhere.
  if (Between(random, 0, 3) == 0) {
    picture.cursor = {Between(random, 0, 1) == 1, Between(random, 0, picture.Rows() - 1),
                      Between(random, 0, picture.Cols() - 1),
                      Between(random, 0, 1) == 1 ? CursorStyle::kBlock : CursorStyle::kUnderline};
  }
  return picture;
}

struct Described {
  const char* type;
  ColorDepth depth;
};

// After any earlier frame, each random picture comes out exactly as wanted in the terminal,
// also after the state was forgotten, the terminal resized, and through every terminal
// description's strings, delays taken out.
TEST(Painter, EveryFrameReplayedShowsExactlyThePicture) {
  const Described described[] = {
      {"xterm-256color", ColorDepth::kCube},
      {"xterm-256color", ColorDepth::kDirect},
      {"xterm", ColorDepth::kCube},
      {"xterm", ColorDepth::kEight},
      {"xterm-16color", ColorDepth::kSixteen},
      {"vt100", ColorDepth::kNone},
  };
  for (const Described& d : described) {
    const auto strings = test_support::StringsOf(d.type, d.depth);
    // Recorded as a failure, but the loop goes on, so the remaining descriptions are still tested.
    if (!strings) {
      ADD_FAILURE() << "no terminal description " << d.type;
      continue;
    }
    for (unsigned seed = 1; seed <= 8; ++seed) {
      SCOPED_TRACE(std::string(d.type) + " seed " + std::to_string(seed));
      std::mt19937 random(seed);
      int rows = 25, cols = 80;
      VirtualTerminal terminal(rows, cols);
      // State and terminal live through all 60 frames. A wrong note of position, pen or contents
      // in one frame thus shows up in a later one, when Paint skips something it should have sent.
      TerminalState state;
      CellPicture wanted(rows, cols);
      for (int frame = 0; frame < 60; ++frame) {
        if (Between(random, 0, 25) == 0) state.Forget();
        if (Between(random, 0, 40) == 0) {  // the terminal resized: a new one, nothing known
          rows = Between(random, 25, 40);
          cols = Between(random, 80, 120);
          terminal = VirtualTerminal(rows, cols);
          state.Forget();
          // The new terminal has been given no cursor shape. With -1 matching neither style, the
          // next visible cursor sends its shape again, which the style check below relies on.
          state.style = -1;
          wanted = CellPicture(rows, cols);
        }
        wanted = Changed(random, wanted, d.depth);
        std::string out;
        Paint(state, wanted, *strings, out);
        ASSERT_EQ(out.find("$<"), std::string::npos) << "a delay written as text";
        terminal.Receive(out);
        std::string why;
        // A description without a string to hide the cursor cannot fulfil a hidden one, so Shows
        // is told whether that string exists.
        ASSERT_TRUE(terminal.Shows(wanted, why, !strings->hide_cursor.empty()))
            << "frame " << frame << ": " << why;
        ASSERT_TRUE(terminal.Errors().empty()) << terminal.Errors().front();
        if (wanted.cursor.visible && !strings->cursor_style.empty()) {
          EXPECT_EQ(terminal.CursorStyle(), wanted.cursor.style == CursorStyle::kBlock ? 1 : 3);
        }
      }
    }
  }
}

// Random text screens as the console hands them over, with their damage, in either blink
// phase and with any cursor: the terminal shows each exactly as the whole screen drawn anew.
TEST(Painter, TextScreensComeOutAsDrawnWholeAfterAnyEarlierFrame) {
  const auto strings = test_support::StringsOf("xterm-256color", ColorDepth::kCube);
  ASSERT_TRUE(strings);
  const GlyphEncoder glyphs(true);
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    TextView view(ColorDepth::kCube, glyphs);
    VirtualTerminal terminal(25, 80);
    TerminalState state;
    CellPicture shown(25, 80);
    console::TextScreen screen;
    // True for the first Draw alone, when shown does not yet hold anything drawn from the screen.
    // Later frames depend on the damage being complete.
    bool fresh = true;
    for (int frame = 0; frame < 80; ++frame) {
      // Zero operations are possible, leaving frames in which nothing but the blink phase may
      // differ.
      const int operations = Between(random, 0, 4);
      for (int i = 0; i < operations; ++i) console::test_support::RandomOperation(random, screen);
      if (Between(random, 0, 3) == 0) {
        screen.SetCursorShape({Between(random, 0, 1) == 1, Between(random, 0, 13), 13});
      }
      const bool blink_on = Between(random, 0, 3) != 0;
      // The damage comes from the screen, which is not told the blink phase. The view itself must
      // notice that blink_on changed and redraw the blinking cells.
      view.Draw(screen, screen.TakeDamage(), blink_on, fresh, shown);
      fresh = false;
      std::string out;
      Paint(state, shown, *strings, out);
      terminal.Receive(out);

      // The reference: a new view with no memory, told that everything is damaged. Any cell that
      // the long-lived view or Paint failed to update differs from it.
      TextView whole_view(ColorDepth::kCube, glyphs);
      CellPicture whole(25, 80);
      whole_view.Draw(screen, console::ScreenDamage::Everything(), blink_on, true, whole);
      std::string why;
      ASSERT_TRUE(terminal.Shows(whole, why)) << "frame " << frame << ": " << why;
      ASSERT_TRUE(terminal.Errors().empty()) << terminal.Errors().front();
    }
  }
}

}  // namespace
}  // namespace hosts::terminal

namespace hosts::terminal {
namespace {

// Without colors the red banner over the status bar stays apart from the blue bar: bold
// against reverse video, on the terminal's own screen.
TEST(Painter, WithoutColorsTheBannerIsBoldAndTheBarReverse) {
  const auto strings = test_support::StringsOf("xterm-256color", ColorDepth::kNone);
  ASSERT_TRUE(strings);
  console::TextScreen screen;
  screen.SetScrollRows(1, 25);
  screen.MoveTo(24, 1);
  // The foreground is 15 for both rows, so the background alone must tell them apart: 1 gives
  // reverse and 4 gives bold.
  screen.SetColor(15, 1);
  screen.Put(std::string(80, ' '), console::Ending::kNone);
  screen.MoveTo(25, 1);
  screen.SetColor(15, 4);
  screen.Put(std::string(30, ' ') + "PAUSED....", console::Ending::kNone);
  const GlyphEncoder glyphs(true);
  TextView view(ColorDepth::kNone, glyphs);
  CellPicture picture(25, 80);
  view.Draw(screen, console::ScreenDamage::Everything(), true, true, picture);
  TerminalState state;
  std::string out;
  Paint(state, picture, *strings, out);
  VirtualTerminal terminal(25, 80);
  terminal.Receive(out);
  // The screen counts rows and columns from one, the terminal from zero: screen row 24 is row 23
  // here. After 30 blanks, the P of the banner stands at column 30, and column 32 lies within the
  // word.
  EXPECT_TRUE(terminal.At(23, 5).pen.reverse);
  EXPECT_FALSE(terminal.At(23, 5).pen.bold);
  EXPECT_TRUE(terminal.At(24, 32).pen.bold);
  EXPECT_FALSE(terminal.At(24, 32).pen.reverse);
  EXPECT_EQ(terminal.At(24, 30).Glyph(), "P");
}

}  // namespace
}  // namespace hosts::terminal
