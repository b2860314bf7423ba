/*
 * Checks the exact bytes a TerminalWriter produces from calls that move, choose a pen, put glyphs
 * and show the cursor. The tests feed it hand-written control strings and compare what it has
 * collected, so they need no real terminal. The writer remembers the position, pen and cursor
 * state it last sent and leaves out what would change nothing; most expectations here turn on what
 * it remembers and on what makes it forget.
 */
#include "hosts/terminal/terminal_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace console {
namespace {

// Control strings as a 256-color xterm describes them.
ControlStrings Xterm() {
  ControlStrings s;
  // %i makes both parameters count from one: MoveTo(3, 50) becomes row 4, column 51.
  s.move = "\x1b[%i%p1%d;%p2%dH";
  s.foreground = "\x1b[38;5;%p1%dm";
  s.background = "\x1b[48;5;%p1%dm";
  s.plain = "\x1b[m";
  s.bold = "\x1b[1m";
  s.reverse = "\x1b[7m";
  s.hide_cursor = "\x1b[?25l";
  s.show_cursor = "\x1b[?25h";
  // The character is printed once by itself and the count is what remains, hence the minus one: 40
  // spaces are a space followed by a repeat of 39.
  s.repeat = "%p1%c\x1b[%p2%{1}%-%db";
  return s;
}

// The fields run bold, reverse, foreground, background; -1 in a color field is the terminal's
// default color.
constexpr Pen kWhiteOnBrown{false, false, 231, 130};

// What the writer collects, taken away as a frame is.
std::string Take(TerminalWriter& writer) {
  // The copy is taken before Flush, which empties the collected bytes. Nobody reads the pipe while
  // it is written, so a frame must fit in the pipe's buffer or the write would block.
  std::string taken = writer.Pending();
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  EXPECT_TRUE(writer.Flush(fds[1]));
  close(fds[0]);
  close(fds[1]);
  return taken;
}

TEST(TerminalWriter, ClockTickIsTwoMovesAndTheDigit) {
  TerminalWriter writer(Xterm());
  writer.MoveTo(3, 50);
  writer.Use(kWhiteOnBrown);
  writer.Put("1");
  writer.MoveTo(4, 15);
  writer.ShowCursor(true);
  EXPECT_EQ(Take(writer), "\x1b[4;51H\x1b[38;5;231m\x1b[48;5;130m1\x1b[5;16H\x1b[?25h");

  // Pen and visible cursor carry over from the first tick across the flush, so only the two moves
  // and the digit are sent.
  writer.MoveTo(3, 58);
  writer.Use(kWhiteOnBrown);
  writer.Put("2");
  writer.MoveTo(4, 15);
  writer.ShowCursor(true);
  EXPECT_EQ(Take(writer), "\x1b[4;59H2\x1b[5;16H");
}

TEST(TerminalWriter, NeighbouringGlyphsNeedNoMoveButTheMarginDoes) {
  TerminalWriter writer(Xterm());
  writer.SetWidth(80);
  writer.MoveTo(0, 78);
  writer.Put("a");
  // Putting a glyph at column 78 leaves the cursor at 79, so this move sends nothing.
  writer.MoveTo(0, 79);
  writer.Put("\xE2\x96\xA0");  // one cell, three bytes
  writer.MoveTo(1, 0);         // the terminal's wrapping is not relied on
  writer.Put("c");
  EXPECT_EQ(Take(writer), "\x1b[1;79Ha\xE2\x96\xA0\x1b[2;1Hc");
}

TEST(TerminalWriter, RunsOfPlainCharactersGoOutAsRepeatsWhereShorter) {
  TerminalWriter writer(Xterm());
  writer.MoveTo(0, 0);
  writer.PutRun(" ", 40);
  // Three characters take 3 bytes; one character and its repeat sequence would take 5.
  writer.PutRun("x", 3);             // the repeat would be longer
  writer.PutRun("\xE2\x96\xA0", 2);  // not plain ASCII
  // 40 + 3 + 2 = 45, so the writer is already there and sends no move.
  writer.MoveTo(0, 45);              // where the runs left the cursor
  writer.PutRun(" ", 35);
  writer.MoveTo(1, 0);
  EXPECT_EQ(Take(writer), "\x1b[1;1H \x1b[39bxxx\xE2\x96\xA0\xE2\x96\xA0 \x1b[34b\x1b[2;1H");
}

TEST(TerminalWriter, PenSendsOnlyWhatChanges) {
  struct Case {
    Pen from;
    Pen to;
    std::string sent;
  };
  // The control strings have none that ends bold or reverse alone, so dropping bold resets
  // everything and both colors must be sent again. Going to default colors likewise takes the
  // reset.
  const Case cases[] = {
      {kWhiteOnBrown, kWhiteOnBrown, ""},
      {kWhiteOnBrown, {false, false, 231, 19}, "\x1b[48;5;19m"},
      {kWhiteOnBrown, {false, false, 227, 130}, "\x1b[38;5;227m"},
      {kWhiteOnBrown, {true, false, 231, 130}, "\x1b[1m"},
      {{true, false, 231, 130}, kWhiteOnBrown, "\x1b[m\x1b[38;5;231m\x1b[48;5;130m"},
      {kWhiteOnBrown, {false, true, -1, -1}, "\x1b[m\x1b[7m"},
      {kWhiteOnBrown, Pen{}, "\x1b[m"},
      {Pen{}, Pen{}, ""},
  };
  for (const Case& c : cases) {
    TerminalWriter writer(Xterm());
    writer.Use(c.from);
    // Discards the bytes that set up the first pen, leaving only the transition to be compared.
    Take(writer);
    writer.Use(c.to);
    EXPECT_EQ(Take(writer), c.sent) << c.to.fg << " on " << c.to.bg;
  }
}

TEST(TerminalWriter, CursorShownOrHiddenOnlyOnChange) {
  TerminalWriter writer(Xterm());  // hidden, as the library leaves it
  writer.ShowCursor(false);
  writer.ShowCursor(true);
  writer.ShowCursor(true);
  writer.ShowCursor(false);
  EXPECT_EQ(Take(writer), "\x1b[?25h\x1b[?25l");
}

TEST(TerminalWriter, AfterTheLibraryDrewEverythingIsSentAgain) {
  TerminalWriter writer(Xterm());
  writer.MoveTo(2, 2);
  writer.Use(kWhiteOnBrown);
  writer.ShowCursor(true);
  Take(writer);
  // The same position, pen and cursor state are sent again afterwards, although they equal what
  // was sent before. No reset precedes the colors here, unlike after a refused write.
  writer.AssumeLibraryState(-1, -1);
  writer.MoveTo(2, 2);
  writer.Use(kWhiteOnBrown);
  writer.ShowCursor(true);
  EXPECT_EQ(Take(writer), "\x1b[3;3H\x1b[38;5;231m\x1b[48;5;130m\x1b[?25h");
}

TEST(TerminalWriter, RefusedWriteForgetsTheTerminal) {
  TerminalWriter writer(Xterm());
  writer.MoveTo(0, 0);
  writer.Use(kWhiteOnBrown);
  // No descriptor is numbered -1, so the write fails. The collected bytes are dropped, and since
  // the terminal's state is now unknown, the next pen starts with a reset and even hiding the
  // cursor is sent.
  EXPECT_FALSE(writer.Flush(-1));
  EXPECT_EQ(writer.Pending(), "");
  writer.MoveTo(0, 0);
  writer.Use(kWhiteOnBrown);
  writer.ShowCursor(false);
  EXPECT_EQ(Take(writer), "\x1b[1;1H\x1b[m\x1b[38;5;231m\x1b[48;5;130m\x1b[?25l");
}

TEST(TerminalWriter, OlderColorStringsNumberRedAndBlueThePcWay) {
  ControlStrings s = Xterm();
  s.foreground.clear();
  s.background.clear();
  s.old_foreground = "\x1b[3%p1%dm";
  s.old_background = "\x1b[4%p1%dm";
  TerminalWriter writer(s);
  // The older strings swap the red and blue bits: 1 (binary 001) goes out as 4 (100), and 3 (011)
  // as 6 (110).
  writer.Use(Pen{false, false, 1, 3});  // ANSI red on ANSI yellow (brown)
  EXPECT_EQ(Take(writer), "\x1b[34m\x1b[46m");
}

}  // namespace
}  // namespace console
