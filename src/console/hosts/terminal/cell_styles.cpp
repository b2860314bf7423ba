/*
 * Fills the style table, indexed fg * 8 + bg, and registers curses pairs as new terminal colour
 * combinations turn up. Combinations with equal terminal colours share a pair: at kEight,
 * foregrounds 1 and 9 both map to 4 and differ only in bold.
 */
#include "console/hosts/terminal/cell_styles.h"

#include <utility>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

CellStyles::CellStyles(ColourDepth depth) {
  std::vector<std::pair<int, int>> made;  // terminal colours of pair 1, 2, ...
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) {
      CellStyle& style = styles_[static_cast<std::size_t>(fg * 8 + bg)];
      if (depth == ColourDepth::kNone) {
        // Without colours, light backgrounds show as reverse video.
        style.attributes = bg != 0 ? static_cast<unsigned>(A_REVERSE) : 0U;
        continue;
      }
      if (fg == bg) continue;
      const TerminalColour f = TerminalColourFor(fg, depth);
      const TerminalColour b = TerminalColourFor(bg, depth);
      style.attributes = f.bold ? static_cast<unsigned>(A_BOLD) : 0U;
      const std::pair<int, int> colours{f.index, b.index};
      std::size_t i = 0;
      while (i < made.size() && made[i] != colours) ++i;
      if (i == made.size()) {
        // Pair 0 is the default, so made[i] owns pair i + 1 and 64 pairs leave room for 63
        // entries.
        if (static_cast<int>(made.size()) + 1 >= COLOR_PAIRS) continue;  // default pair
        made.push_back(colours);
        init_pair(static_cast<short>(i + 1), static_cast<short>(f.index),
                  static_cast<short>(b.index));
      }
      style.pair = static_cast<short>(i + 1);
    }
  }
}

}  // namespace console
