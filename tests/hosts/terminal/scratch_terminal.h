/*
 * Gives tests a live curses session whose output lands in a temporary file instead of on a screen.
 * The constructor opens the file, starts the session and builds the cell styles for the color
 * depth it finds. A test asks Ready() first, lets the library or a painter write, then collects
 * the bytes with TakeOutput(). The library writes through the stdio stream and a painter through
 * its descriptor, so both share one file offset.
 */
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "hosts/terminal/cell_styles.h"
#include "hosts/terminal/color_map.h"

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

// The terminal library on the xterm-256color description at 80 x 25, writing into an unlinked
// scratch file; the painter writes there too.
class ScratchTerminal {
 public:
  ScratchTerminal() {
    // ncurses lets these two variables override the described size, so they must be set before
    // newterm.
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    std::setlocale(LC_CTYPE, "C.UTF-8");
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    session_ = newterm("xterm-256color", out_, in_);
    // styles_ stays null on this path, so Styles() may be called only once Ready() has returned
    // true.
    if (session_ == nullptr) return;
    set_term(session_);
    start_color();
    // COLORS has its value only after start_color().
    depth_ = DepthFor(has_colors(), COLORS);
    styles_ = std::make_unique<CellStyles>(depth_);
  }
  ~ScratchTerminal() {
    if (session_ != nullptr) {
      // endwin() still writes to out_, so the streams are closed after the session ends.
      endwin();
      delscreen(session_);
    }
    std::fclose(out_);
    std::fclose(in_);
  }
  ScratchTerminal(const ScratchTerminal&) = delete;
  ScratchTerminal& operator=(const ScratchTerminal&) = delete;

  bool Ready() const { return session_ != nullptr; }
  const CellStyles& Styles() const { return *styles_; }
  int Fd() const { return fileno(out_); }
  ColorDepth Depth() const { return depth_; }

  // What was written since the last call.
  std::string TakeOutput() {
    // Bytes still in the stdio buffer would be missing from the size taken below.
    std::fflush(out_);
    struct stat status {};
    fstat(Fd(), &status);
    std::string bytes(static_cast<std::size_t>(status.st_size), '\0');
    if (pread(Fd(), bytes.data(), bytes.size(), 0) != static_cast<ssize_t>(bytes.size())) {
      ADD_FAILURE() << "cannot read the scratch file back";
    }
    if (ftruncate(Fd(), 0) != 0) ADD_FAILURE() << "cannot empty the scratch file";
    // Truncating does not move the offset; without the rewind the next write would leave a gap of
    // zero bytes before it.
    std::rewind(out_);
    return bytes;
  }

 private:
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  SCREEN* session_ = nullptr;
  ColorDepth depth_ = ColorDepth::kNone;
  std::unique_ptr<CellStyles> styles_;
};

}  // namespace console
