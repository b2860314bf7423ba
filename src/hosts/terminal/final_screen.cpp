// SPDX-License-Identifier: MIT
#include "hosts/terminal/final_screen.h"

#include "console/cp437.h"

namespace console {
namespace {

// The SGR parameters after the reset for a foreground and background terminal color.
std::string Parameters(const CellLook& look, ColorDepth depth) {
  // Each set begins with a reset, so nothing of the previous cell's look carries over and it can
  // be written after any other.
  std::string p = "0";
  const auto add = [&p](int n) { p += ";" + std::to_string(n); };
  if (look.blink) add(5);
  if (depth == ColorDepth::kNone) {
    // With no colors to show, any background but black becomes reverse video.
    if (look.bg != 0) add(7);
    return p;
  }
  const TerminalColor fg = TerminalColorFor(look.fg, depth);
  const TerminalColor bg = TerminalColorFor(look.bg, depth);
  if (depth == ColorDepth::kDirect) {
    const auto rgb = [](int color) {
      const int v = color - kRgbColor;
      return std::to_string((v >> 16) & 0xFF) + ";" + std::to_string((v >> 8) & 0xFF) + ";" +
             std::to_string(v & 0xFF);
    };
    p += ";38;2;" + rgb(fg.index) + ";48;2;" + rgb(bg.index);
    return p;
  }
  if (depth == ColorDepth::kCube) {
    p += ";38;5;" + std::to_string(fg.index) + ";48;5;" + std::to_string(bg.index);
    return p;
  }
  if (fg.bold) add(1);
  // Index 4 gives 34 and index 12 gives 94.
  add(fg.index < 8 ? 30 + fg.index : 90 + fg.index - 8);
  add(40 + (bg.index & 7));
  return p;
}

}  // namespace

int RowsTaken(const std::string& text, int cols) {
  // A width below 1 counts as 1, which keeps the divisions below from dividing by zero.
  const int width = cols < 1 ? 1 : cols;
  int rows = 0, line = 0;
  for (const char ch : text) {
    if (ch == '\n') {
      // Rounds up to whole rows, and an empty line still takes one: six characters at width 4 take
      // (6 + 3) / 4 = 2.
      rows += line == 0 ? 1 : (line + width - 1) / width;
      line = 0;
    } else if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) {
      ++line;  // a character, not the continuation of one in UTF-8
    }
  }
  // Text after the last newline counts as well; when there is none, this adds 0.
  return rows + (line + width - 1) / width;
}

bool ShowsNothing(const TextScreen& screen) {
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      // Taking the blink as on makes a blinking glyph count as visible.
      const CellLook look = LookOf(screen.ColorAt(row, col), true);
      const std::uint8_t ch = screen.CharAt(row, col);
      const bool blank = ch == ' ' || ch == 0 || ch == 255;
      // A colored background shows even behind a blank, so only black cells with a blank or hidden
      // glyph pass.
      if (look.bg != 0 || !(look.hidden || blank)) return false;
    }
  }
  return true;
}

std::string FinalScreenText(const TextScreen& screen, ColorDepth depth, int most_rows) {
  const int rows = most_rows < 0 ? 0 : most_rows > kRows ? kRows : most_rows;
  std::string out;
  out.reserve(static_cast<std::size_t>(rows) * kCols * 4);
  for (int row = 1; row <= rows; ++row) {
    // Empty at the start of each row because the row before ended with a reset; the first cell
    // therefore writes its colors.
    std::string current;
    for (int col = 1; col <= kCols; ++col) {
      CellLook look = LookOf(screen.ColorAt(row, col), true);
      if (look.hidden) look.fg = look.bg == 7 ? 0 : 7;  // a blank in the background color
      const std::string wanted = Parameters(look, depth);
      if (wanted != current) {
        out += "\x1b[" + wanted + "m";
        current = wanted;
      }
      AppendUtf8(out, look.hidden ? U' ' : Cp437ToUnicode(screen.CharAt(row, col)));
    }
    // Resetting before the newline keeps the last cell's background from spreading into the next
    // line.
    out += "\x1b[0m\n";
  }
  return out;
}

}  // namespace console
