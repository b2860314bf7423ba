#pragma once

#include <string>
#include <string_view>

namespace console {

// The terminal's own control strings the text screen is drawn with, as its description gives
// them (parameterised strings still to be filled in). An empty string: the terminal has none.
struct ControlStrings {
  std::string move;                            // cursor to row, column (0-based)
  std::string foreground, background;          // color in the ANSI order
  std::string old_foreground, old_background;  // color in the PC order, when the above are missing
  std::string plain, bold, reverse;            // attributes off; bold on; reverse video on
  std::string hide_cursor, show_cursor;
  std::string repeat;  // a character and how many times it is shown

  // The strings of the terminal library's current terminal.
  static ControlStrings OfCurrentTerminal();
};

// What the terminal draws the next glyphs with. A color of -1 is the terminal's default.
struct Pen {
  bool bold = false;
  bool reverse = false;
  int fg = -1;
  int bg = -1;
  bool operator==(const Pen&) const = default;
};

// Collects what goes to the terminal in one frame and remembers what the terminal has since
// been told (its pen, where its cursor stands, whether the cursor shows), so that each frame
// sends only what changes: no move to where the cursor already stands, no color the
// terminal already has.
class TerminalWriter {
 public:
  // Starts with the terminal as the terminal library leaves it (see AssumeLibraryState), cursor not
  // known.
  explicit TerminalWriter(ControlStrings strings);

  // The terminal library has drawn: plain pen, cursor hidden, standing at row, column
  // (-1: somewhere unknown).
  void AssumeLibraryState(int row, int col);
  // The terminal is this many columns wide: a glyph in the last column leaves the cursor
  // where the terminal's wrapping puts it, which is not relied on.
  void SetWidth(int cols) { width_ = cols; }

  // Cursor to row, column (0-based), unless it stands there already.
  void MoveTo(int row, int col);
  // Draws with this pen from now on: only the attributes and colors that differ are sent,
  // unless an attribute has to go, which starts from the plain pen.
  void Use(const Pen& pen);
  // Plain attributes and the terminal's default colors.
  void Plain() { Use(Pen{}); }
  // One glyph one cell wide at the cursor, already encoded for the terminal.
  void Put(std::string_view glyph) { PutRun(glyph, 1); }
  // The same glyph `count` times, as a repeat where the terminal has one and it is shorter.
  void PutRun(std::string_view glyph, int count);
  void ShowCursor(bool visible);

  // What is collected and not yet written.
  const std::string& Pending() const { return out_; }
  // Writes what is collected in one write(2) (more only if the terminal takes it in parts)
  // and starts the next frame. False when the terminal refused it.
  bool Flush(int fd);

 private:
  void Color(const std::string& ansi, const std::string& pc, int color);

  ControlStrings strings_;
  std::string out_;
  Pen pen_;
  bool pen_known_ = true;
  int row_ = -1;  // where the cursor stands (-1: not known)
  int col_ = -1;
  int cursor_ = 0;  // 0 hidden, 1 shown
  int width_ = 80;
};

}  // namespace console
