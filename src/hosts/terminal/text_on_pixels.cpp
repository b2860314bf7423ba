// SPDX-License-Identifier: MIT
#include "hosts/terminal/text_on_pixels.h"

#include <map>

#include "console/font.h"

namespace console {
namespace {

// The characters that count as text: printable ASCII and the letters, symbols and Greek of
// the upper half, without its shades, lines and blocks (176-223) and the blank 255.
bool IsText(int code) {
  return (code >= 33 && code <= 126) || (code >= 128 && code <= 175) ||
         (code >= 224 && code <= 254 && code != 254);
}

// The text characters by their glyphs; the lowest code where two share a glyph.
const std::map<GlyphRows, std::uint8_t>& GlyphTable() {
  static const std::map<GlyphRows, std::uint8_t> table = [] {
    std::map<GlyphRows, std::uint8_t> glyphs;
    for (int code = 1; code < 256; ++code) {
      const auto c = static_cast<std::uint8_t>(code);
      if (IsText(code) && InFont(c)) glyphs.emplace(Glyph(c), c);
    }
    return glyphs;
  }();
  return table;
}

}  // namespace

std::optional<CellText> ReadCellText(const GraphicsScreen& screen, int row, int col) {
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  std::uint8_t ink = 0;
  std::array<bool, kCellHeight> line{};
  std::array<std::uint8_t, kCellHeight> line_color{};
  for (int dy = 0; dy < kCellHeight; ++dy) {
    const std::uint8_t first = screen.At(x0, y0 + dy);
    bool uniform = first != 0;
    for (int dx = 1; dx < kCellWidth && uniform; ++dx)
      uniform = screen.At(x0 + dx, y0 + dy) == first;
    line[static_cast<std::size_t>(dy)] = uniform;
    line_color[static_cast<std::size_t>(dy)] = first;
    if (uniform) continue;
    for (int dx = 0; dx < kCellWidth; ++dx) {
      const std::uint8_t p = screen.At(x0 + dx, y0 + dy);
      if (p == 0) continue;
      if (ink != 0 && p != ink) return std::nullopt;  // more than one color: a drawing
      ink = p;
    }
  }
  if (ink == 0) return std::nullopt;  // blank, or only lines
  GlyphRows rows{};
  for (int dy = 0; dy < kCellHeight; ++dy) {
    const auto i = static_cast<std::size_t>(dy);
    if (line[i]) {
      rows[i] = line_color[i] == ink ? 0xFF : 0;
      continue;
    }
    std::uint8_t bits = 0;
    for (int dx = 0; dx < kCellWidth; ++dx) {
      if (screen.At(x0 + dx, y0 + dy) == ink) bits = static_cast<std::uint8_t>(bits | (0x80 >> dx));
    }
    rows[i] = bits;
  }
  const auto& table = GlyphTable();
  const auto found = table.find(rows);
  if (found != table.end()) return CellText{found->second, ink};
  bool lines_over = false;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    const auto i = static_cast<std::size_t>(dy);
    lines_over = lines_over || (line[i] && line_color[i] != ink);
  }
  if (!lines_over) return std::nullopt;
  // A frame line over a row where the glyph has pixels of its own hides them; try the glyph
  // with those rows taken as empty.
  for (const auto& [glyph, code] : table) {
    bool same = true;
    for (int dy = 0; dy < kCellHeight && same; ++dy) {
      const auto i = static_cast<std::size_t>(dy);
      same = line[i] && line_color[i] != ink ? true : glyph[i] == rows[i];
    }
    if (same) return CellText{code, ink};
  }
  return std::nullopt;
}

}  // namespace console

namespace console {

bool CellIsBlank(const GraphicsScreen& screen, int row, int col) {
  const int x0 = (col - 1) * kCellWidth;
  const int y0 = (row - 1) * kCellHeight;
  for (int dy = 0; dy < kCellHeight; ++dy) {
    const std::uint8_t first = screen.At(x0, y0 + dy);
    for (int dx = 1; dx < kCellWidth; ++dx) {
      const std::uint8_t p = screen.At(x0 + dx, y0 + dy);
      if (p != first || (first != 0 && p == 0)) return false;
    }
  }
  return true;
}

std::vector<TextRun> TextRuns(const GraphicsScreen& screen, const ScreenText& text) {
  constexpr int kLongestGap = 2;  // blank text cells a run of text goes on across
  std::vector<TextRun> runs;
  for (int row = 1; row <= kRows; ++row) {
    const auto text_at = [&](int col) {
      return text[static_cast<std::size_t>((row - 1) * kCols + col - 1)].has_value();
    };
    for (int col = 1; col <= kCols;) {
      if (!text_at(col)) {
        ++col;
        continue;
      }
      TextRun run{row, col, col};
      int next = col + 1;
      while (next <= kCols) {
        if (text_at(next)) {
          run.last = next++;
          continue;
        }
        int gap = next;
        while (gap <= kCols && gap - next < kLongestGap && !text_at(gap) &&
               CellIsBlank(screen, row, gap)) {
          ++gap;
        }
        if (gap <= kCols && text_at(gap) && gap > next) {
          next = gap;
        } else {
          break;
        }
      }
      runs.push_back(run);
      col = run.last + 1;
    }
  }
  return runs;
}

}  // namespace console
