// SPDX-License-Identifier: MIT
// render_screen: draws a screen file's text screen as the window host shows it, with the
// window's own picture code, and writes it as a PNG file: the reference the browser test
// compares the page's canvas with.
//
//   render_screen [--hide-blinking] [--cursor ROW,COL,START,STOP] SCREEN_FILE PNG_FILE
//
// The blinking cells show their glyphs unless --hide-blinking; the cursor is drawn only when
// --cursor gives where it stands and its scan lines.
#include <cstdio>
#include <exception>
#include <string>

#include "console/fatal_error.h"
#include "console/screen_file.h"
#include "console/text_screen.h"
#include "hosts/pc_display/pc_picture.h"
#include "hosts/posix/whole_file.h"
#include "hosts/window/png_file.h"

namespace {

int Usage() {
  std::fputs(
      "usage: render_screen [--hide-blinking] [--cursor ROW,COL,START,STOP] SCREEN_FILE "
      "PNG_FILE\n",
      stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  console::window::BlinkPhase phase;
  console::TextScreen screen;
  std::string files[2];
  int file_count = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--hide-blinking") {
      phase.cells_shown = false;
    } else if (arg == "--cursor" && i + 1 < argc) {
      int row = 0, col = 0, start = 0, stop = 0;
      if (std::sscanf(argv[++i], "%d,%d,%d,%d", &row, &col, &start, &stop) != 4) return Usage();
      try {
        screen.MoveTo(row, col);
        screen.SetCursorShape({true, start, stop});
      } catch (const console::FatalError& error) {
        std::fprintf(stderr, "render_screen: %s\n", error.what());
        return 2;
      }
    } else if (file_count < 2 && !arg.empty() && arg[0] != '-') {
      files[file_count++] = arg;
    } else {
      return Usage();
    }
  }
  if (file_count != 2) return Usage();
  try {
    console::DecodeScreenFile(
        console::ReadWholeFile(files[0], console::kScreenFileHeader + console::kImageBytes),
        files[0], screen.MutableImage());
  } catch (const std::exception& error) {
    std::fprintf(stderr, "render_screen: %s\n", error.what());
    return 1;
  }
  console::window::PcPicture picture;
  console::window::RenderText(screen, phase, picture);
  const std::string failed = console::window::WritePng(files[1], picture);
  if (!failed.empty()) {
    std::fprintf(stderr, "render_screen: %s\n", failed.c_str());
    return 1;
  }
  return 0;
}
