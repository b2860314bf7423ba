#include "hosts/terminal/cell_styles.h"

#include <utility>
#include <vector>

#define NCURSES_NOMACROS
#include <curses.h>

namespace console {

CellStyles::CellStyles(ColorDepth depth) {
  std::vector<std::pair<int, int>> made;  // terminal colors of pair 1, 2, ...
  for (const int first_bg : {0, 8}) {     // the text screen's backgrounds first
    for (int fg = 0; fg < 16; ++fg) {
      for (int bg = first_bg; bg < first_bg + 8; ++bg) {
        CellStyle& style = styles_[static_cast<std::size_t>(fg * 16 + bg)];
        if (depth == ColorDepth::kNone) {
          // Without colors, light backgrounds show as reverse video.
          style.attributes = bg != 0 ? static_cast<unsigned>(A_REVERSE) : 0U;
          continue;
        }
        if (fg == bg) continue;
        const TerminalColor f = TerminalColorFor(fg, depth);
        const TerminalColor b = TerminalColorFor(bg, depth);
        style.attributes = f.bold ? static_cast<unsigned>(A_BOLD) : 0U;
        const std::pair<int, int> colors{f.index, b.index};
        std::size_t i = 0;
        while (i < made.size() && made[i] != colors) ++i;
        if (i == made.size()) {
          if (static_cast<int>(made.size()) + 1 >= COLOR_PAIRS) {
            // Out of pairs: a bright background shows as its dark counterpart.
            if (bg >= 8) style = styles_[static_cast<std::size_t>(fg * 16 + (bg & 7))];
            continue;
          }
          made.push_back(colors);
          init_pair(static_cast<short>(i + 1), static_cast<short>(f.index),
                    static_cast<short>(b.index));
        }
        style.pair = static_cast<short>(i + 1);
      }
    }
  }
}

}  // namespace console
