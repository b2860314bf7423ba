#include "hosts/terminal/terminal_writer.h"

#include <utility>

#include "hosts/common/write_all.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

namespace console {
namespace {

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// A parameterised string filled in; empty when the terminal has no such string.
std::string Filled(const std::string& format, int first, int second = 0) {
  if (format.empty()) return {};
  const char* filled = tiparm(format.c_str(), first, second);
  return filled != nullptr ? std::string(filled) : std::string();
}

// The older color strings number red and blue the other way round.
int PcOrder(int ansi) { return (ansi & ~5) | (ansi & 1) << 2 | (ansi & 4) >> 2; }

}  // namespace

ControlStrings ControlStrings::OfCurrentTerminal() {
  ControlStrings s;
  s.move = Capability("cup");
  s.foreground = Capability("setaf");
  s.background = Capability("setab");
  s.old_foreground = Capability("setf");
  s.old_background = Capability("setb");
  s.plain = Capability("sgr0");
  s.bold = Capability("bold");
  s.reverse = Capability("rev");
  s.hide_cursor = Capability("civis");
  s.show_cursor = Capability("cnorm");
  s.repeat = Capability("rep");
  return s;
}

TerminalWriter::TerminalWriter(ControlStrings strings) : strings_(std::move(strings)) {}

void TerminalWriter::AssumeLibraryState(int row, int col) {
  pen_ = Pen{};
  pen_known_ = true;
  row_ = row;
  col_ = col;
  cursor_ = 0;
}

void TerminalWriter::MoveTo(int row, int col) {
  if (row == row_ && col == col_) return;
  out_ += Filled(strings_.move, row, col);
  row_ = row;
  col_ = col;
}

void TerminalWriter::Use(const Pen& pen) {
  if (pen_known_ && pen == pen_) return;
  const bool drops = (pen_.bold && !pen.bold) || (pen_.reverse && !pen.reverse) ||
                     (pen_.fg >= 0 && pen.fg < 0) || (pen_.bg >= 0 && pen.bg < 0);
  if (!pen_known_ || drops) {
    out_ += strings_.plain;
    pen_ = Pen{};
    pen_known_ = true;
  }
  if (pen.bold && !pen_.bold) out_ += strings_.bold;
  if (pen.reverse && !pen_.reverse) out_ += strings_.reverse;
  if (pen.fg != pen_.fg) Color(strings_.foreground, strings_.old_foreground, pen.fg);
  if (pen.bg != pen_.bg) Color(strings_.background, strings_.old_background, pen.bg);
  pen_ = pen;
}

void TerminalWriter::Color(const std::string& ansi, const std::string& pc, int color) {
  if (!ansi.empty()) {
    out_ += Filled(ansi, color);
  } else if (!pc.empty()) {
    out_ += Filled(pc, color < 16 ? PcOrder(color) : color);
  }
}

void TerminalWriter::PutRun(std::string_view glyph, int count) {
  if (count <= 0) return;
  // Only plain ASCII is repeated: that is what every terminal with a repeat agrees on.
  const bool plain = glyph.size() == 1 && glyph[0] >= 0x20 && glyph[0] < 0x7F;
  std::string repeated;
  if (count > 1 && plain) repeated = Filled(strings_.repeat, glyph[0], count);
  if (!repeated.empty() && repeated.size() < static_cast<std::size_t>(count)) {
    out_ += repeated;
  } else {
    for (int i = 0; i < count; ++i) out_ += glyph;
  }
  if (row_ < 0 || col_ < 0) return;
  col_ += count;
  if (col_ >= width_) row_ = col_ = -1;  // at the margin: left to the terminal's wrapping
}

void TerminalWriter::ShowCursor(bool visible) {
  const int wanted = visible ? 1 : 0;
  if (wanted == cursor_) return;
  out_ += visible ? strings_.show_cursor : strings_.hide_cursor;
  cursor_ = wanted;
}

bool TerminalWriter::Flush(int fd) {
  const bool ok = WriteAll(fd, out_.data(), out_.size());
  out_.clear();
  if (!ok) {  // part of it may have arrived: nothing about the terminal is known now
    pen_known_ = false;
    row_ = col_ = -1;
    cursor_ = -1;
  }
  return ok;
}

}  // namespace console
