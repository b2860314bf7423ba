// SPDX-License-Identifier: MIT
#include "hosts/terminal/symbol_view.h"

#include <chafa.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "console/vocabulary.h"
#include "hosts/pc_display/pc_palette.h"
#include "hosts/terminal/text_view.h"

namespace console {
namespace {

// Turns the pixel screen into terminal cells in two layers: the pixels as chafa symbols, then the
// runs of text as characters over them. Draw fits the screen into the picture and copies it to
// last_; ReadText refreshes text_ from that copy, and the runs, the symbols and the placed text
// are all worked out from the two, so this order has to stay. A full draw fills every cell. A
// later one redraws one block of cells around the damage, widened by the runs that came or went,
// and relies on the fit and runs kept from the draw before.
constexpr int kWork = 8;  // pixels a cell is rendered from, each way (chafa's own cell size)

// The PC color nearest to 0xRRGGBB.
int NearestPcColor(std::uint32_t rgb) {
  int best = 0;
  // A negative distance means that no color has been measured yet. The strict comparison keeps the
  // lower color number on a tie.
  long best_distance = -1;
  for (int n = 0; n < color::kCount; ++n) {
    const Rgb& c = kPcPalette[static_cast<std::size_t>(n)];
    const long dr = static_cast<long>((rgb >> 16) & 0xFF) - c.r;
    const long dg = static_cast<long>((rgb >> 8) & 0xFF) - c.g;
    const long db = static_cast<long>(rgb & 0xFF) - c.b;
    const long d = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || d < best_distance) {
      best = n;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace

// Tries the full height first and falls back to the full width. With 50 rows, 200 columns and an
// aspect of 2 the width is 50 * 2 * 4 / 3, rounded to 133, with 33 columns left free at the left.
// With only 100 columns the width becomes 100 and the height 37.5, rounded to 38, with 6 rows free
// above.
CellFit FitCells(int rows, int cols, double cell_aspect) {
  int height = rows;
  int width = static_cast<int>(std::lround(rows * cell_aspect * 4.0 / 3.0));
  if (width > cols) {
    width = cols;
    height = static_cast<int>(std::lround(cols * 3.0 / (4.0 * cell_aspect)));
  }
  // The minimum wins over the 4:3 shape: 25 rows at an aspect of 2 give 67 columns, raised to 80.
  // The inner std::min keeps the lower bound from passing the upper one, which std::clamp does not
  // allow.
  width = std::clamp(width, std::min(cols, kCols), cols);
  height = std::clamp(height, std::min(rows, kRows), rows);
  return CellFit{(rows - height) / 2, (cols - width) / 2, height, width};
}

// Holds one reference each to the symbol map and the canvas config for as long as the view lives,
// and gives them back in the destructor; copying is off so that they are released once.
struct SymbolView::Chafa {
  ChafaSymbolMap* symbols = nullptr;
  ChafaCanvasConfig* config = nullptr;
  explicit Chafa(SymbolSet set) {
    chafa_set_n_threads(1);  // the game's own thread draws; no pool of threads beside it
    symbols = chafa_symbol_map_new();
    int tags = CHAFA_SYMBOL_TAG_SPACE;
    if (set == SymbolSet::kAscii) tags |= CHAFA_SYMBOL_TAG_ASCII;
    if (set != SymbolSet::kAscii) {
      tags |= CHAFA_SYMBOL_TAG_BLOCK | CHAFA_SYMBOL_TAG_HALF | CHAFA_SYMBOL_TAG_QUAD;
    }
    if (set == SymbolSet::kSextants) tags |= CHAFA_SYMBOL_TAG_SEXTANT;
    chafa_symbol_map_add_by_tags(symbols, static_cast<ChafaSymbolTags>(tags));
    config = chafa_canvas_config_new();
    chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
    chafa_canvas_config_set_symbol_map(config, symbols);
    chafa_canvas_config_set_color_extractor(config, CHAFA_COLOR_EXTRACTOR_MEDIAN);
    // RenderSymbols puts cells side by side that are not neighbours on the screen, so nothing may
    // carry over from one cell to the next.
    chafa_canvas_config_set_dither_mode(config, CHAFA_DITHER_MODE_NONE);
    chafa_canvas_config_set_preprocessing_enabled(config, FALSE);
    chafa_canvas_config_set_work_factor(config, 0.5f);
  }
  ~Chafa() {
    chafa_canvas_config_unref(config);
    chafa_symbol_map_unref(symbols);
  }
  Chafa(const Chafa&) = delete;
  Chafa& operator=(const Chafa&) = delete;
};

SymbolView::SymbolView(ColorDepth depth, const GlyphEncoder& glyphs, SymbolSet symbols)
    : depth_(depth), glyphs_(glyphs), chafa_(std::make_unique<Chafa>(symbols)) {}

SymbolView::~SymbolView() = default;

// The zeroed sizes differ from those of any real picture, which sends the next Draw down its full
// path; text_ and runs_ are not updated here and still belong to an earlier screen.
void SymbolView::Remember(const GraphicsScreen& screen) {
  if (!last_) {
    last_ = std::make_unique<GraphicsScreen>(screen);
  } else {
    *last_ = screen;
  }
  picture_rows_ = picture_cols_ = 0;  // the next Draw draws everything
}

Pen SymbolView::PenOf(int fg, int bg) const { return PenFor(fg, bg, depth_); }

void SymbolView::Draw(const GraphicsScreen& screen, const PixelDamage& damage, bool fresh,
                      double cell_aspect, Picture& picture) {
  const CellFit fit = FitCells(picture.Rows(), picture.Cols(), cell_aspect);
  // The kept runs and the cells in the picture are only good for the same fit and picture size, so
  // a change in either means starting over.
  const bool everything = fresh || !last_ || fit != fit_ || picture.Rows() != picture_rows_ ||
                          picture.Cols() != picture_cols_;
  if (!last_) {
    last_ = std::make_unique<GraphicsScreen>(screen);
  } else if (everything || !damage.Nothing()) {
    *last_ = screen;
  }
  picture.cursor.visible = false;
  if (everything) {
    fit_ = fit;
    picture_rows_ = picture.Rows();
    picture_cols_ = picture.Cols();
    const Cell surround = Cell::Of(" ", PenOf(color::kGrey, color::kBlack));
    for (int r = 0; r < picture.Rows(); ++r) {
      for (int c = 0; c < picture.Cols(); ++c) picture.At(r, c) = surround;
    }
    // The text has to be known before the symbols are rendered, since RenderSymbols counts the
    // pixels of text cells as 0.
    ReadText(PixelRect{});
    runs_ = Runs();
    RenderSymbols(Block{fit.top, fit.left, fit.top + fit.rows - 1, fit.left + fit.cols - 1},
                  picture);
    for (const Run& run : runs_) PlaceText(run, picture);
    return;
  }
  if (!damage.Area()) return;
  ReadText(*damage.Area());
  std::vector<Run> runs = Runs();
  Block block = CellsOf(*damage.Area());
  const auto widen = [&block](const Block& more) {
    block.top = std::min(block.top, more.top);
    block.left = std::min(block.left, more.left);
    block.bottom = std::max(block.bottom, more.bottom);
    block.right = std::max(block.right, more.right);
  };
  // Runs are compared whole, so one that gains a character counts as gone and as new. Its
  // characters are then centred over a different span and can move in cells outside the damage.
  if (runs != runs_) {
    // Where text came or went, the cells of the old and the new runs are drawn anew.
    for (const Run& run : runs_) {
      if (std::find(runs.begin(), runs.end(), run) == runs.end()) widen(SpanOf(run));
    }
    for (const Run& run : runs) {
      if (std::find(runs_.begin(), runs_.end(), run) == runs_.end()) widen(SpanOf(run));
    }
    runs_ = std::move(runs);
  }
  RenderSymbols(block, picture);
  // RenderSymbols has overwritten every cell of the block, text included, so each run that touches
  // the block is placed again, even if it did not change.
  for (const Run& run : runs_) {
    const Block span = SpanOf(run);
    if (span.bottom >= block.top && span.top <= block.bottom && span.right >= block.left &&
        span.left <= block.right) {
      PlaceText(run, picture);
    }
  }
}

void SymbolView::ReadText(const PixelRect& area) {
  // The ends of the area are inclusive pixels, rows and columns count from 1 and text_ from 0.
  // With cells 8 pixels wide, damage from x 7 to 8 reads columns 1 and 2 again.
  for (int row = area.y1 / kCellHeight + 1; row <= area.y2 / kCellHeight + 1; ++row) {
    for (int col = area.x1 / kCellWidth + 1; col <= area.x2 / kCellWidth + 1; ++col) {
      text_[static_cast<std::size_t>((row - 1) * kCols + col - 1)] = ReadCellText(*last_, row, col);
    }
  }
}

std::vector<SymbolView::Run> SymbolView::Runs() const { return TextRuns(*last_, text_); }

// The right edge is one less than where the next text column starts, so neighbouring spans neither
// overlap nor leave a gap. With 133 columns in the fit, text columns 1 to 10 cover cells 0 to 15,
// and column 11 starts at 16.
SymbolView::Block SymbolView::SpanOf(const Run& run) const {
  Block span;
  span.left = fit_.left + (run.first - 1) * fit_.cols / kCols;
  span.right = fit_.left + run.last * fit_.cols / kCols - 1;
  span.top = fit_.top + (run.row - 1) * fit_.rows / kRows;
  span.bottom = fit_.top + run.row * fit_.rows / kRows - 1;
  return span;
}

// Works from 0 within the fit, clamps there, and adds the fit's offset last. With 133 columns,
// pixel 320 falls in cell 66, so cells 65 to 67 are drawn.
SymbolView::Block SymbolView::CellsOf(const PixelRect& area) const {
  // One cell more on each side: the cells' edges fall between pixels.
  Block block;
  block.left = std::max(0, area.x1 * fit_.cols / kPixelWidth - 1);
  block.right = std::min(fit_.cols - 1, area.x2 * fit_.cols / kPixelWidth + 1);
  block.top = std::max(0, area.y1 * fit_.rows / kPixelHeight - 1);
  block.bottom = std::min(fit_.rows - 1, area.y2 * fit_.rows / kPixelHeight + 1);
  block.left += fit_.left;
  block.right += fit_.left;
  block.top += fit_.top;
  block.bottom += fit_.top;
  return block;
}

// Works in stages: samples the screen to 8 x 8 color numbers a cell, thins out the colors of cells
// with much black, writes cells of one color as blanks, and sends the rest to chafa. The thinning
// comes first because the later stages look at its result.
void SymbolView::RenderSymbols(const Block& block, Picture& picture) {
  const int cols = block.right - block.left + 1;
  const int rows = block.bottom - block.top + 1;
  if (cols <= 0 || rows <= 0) return;
  const int width = cols * kWork, height = rows * kWork;
  const int work_width = fit_.cols * kWork, work_height = fit_.rows * kWork;
  // Positions are counted from the corner of the whole fit, not of the block, so a partial draw
  // samples the same screen pixels for a cell as a full one.
  const int x_from = (block.left - fit_.left) * kWork, y_from = (block.top - fit_.top) * kWork;
  // Each pixel the symbols are chosen from shows the color other than 0 that most of the
  // screen pixels it stands for have (the higher color on a tie), or 0: so a line one pixel
  // thin stays in view. Text is drawn as characters, so its pixels count as 0.
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width * height * 4));
  std::vector<std::uint8_t> indexes(static_cast<std::size_t>(width * height));
  std::vector<int> xs(static_cast<std::size_t>(width + 1)),
      ys(static_cast<std::size_t>(height + 1));
  // One edge more than there are samples, as each sample ends where the next begins.
  for (int x = 0; x <= width; ++x) {
    xs[static_cast<std::size_t>(x)] = (x_from + x) * kPixelWidth / work_width;
  }
  for (int y = 0; y <= height; ++y) {
    ys[static_cast<std::size_t>(y)] = (y_from + y) * kPixelHeight / work_height;
  }
  const auto source = [this](int sx, int sy) -> std::uint8_t {
    const auto cell = static_cast<std::size_t>((sy / kCellHeight) * kCols + sx / kCellWidth);
    return text_[cell] ? 0 : last_->At(sx, sy);
  };
  for (int y = 0; y < height; ++y) {
    const int sy0 = ys[static_cast<std::size_t>(y)];
    // Where the fit has more samples than the screen has pixels, two edges can coincide: with 50
    // rows, 400 samples share 350 lines and the first two edges are both 0. Each sample still gets
    // at least one line.
    const int sy1 = std::max(sy0 + 1, ys[static_cast<std::size_t>(y + 1)]);
    for (int x = 0; x < width; ++x) {
      const int sx0 = xs[static_cast<std::size_t>(x)];
      const int sx1 = std::max(sx0 + 1, xs[static_cast<std::size_t>(x + 1)]);
      int chosen = 0;
      // Gives what the counting below would give, without the counts: 0 and 7 make 7, and 3 and 5
      // tie, so the higher, 5, is taken.
      if ((sx1 - sx0) * (sy1 - sy0) <= 2) {  // one or two pixels: the one not 0, the higher
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx) chosen = std::max<int>(chosen, source(sx, sy));
        }
      } else {
        std::array<int, color::kCount> counts{};
        for (int sy = sy0; sy < sy1; ++sy) {
          for (int sx = sx0; sx < sx1; ++sx) ++counts[source(sx, sy)];
        }
        int most = 0;
        for (int c = 1; c < color::kCount; ++c) {
          const int count = counts[static_cast<std::size_t>(c)];
          if (count > 0 && count >= most) {
            chosen = c;
            most = count;
          }
        }
      }
      indexes[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(chosen);
    }
  }
  // A cell gets two colors, so one a quarter black or more with two or more other colors would
  // lose the black, and with it the shape of the drawing (the dotted letters of the magnified
  // title): its pixels stay black or not, the others all in the color most of them have.
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      std::array<int, color::kCount> counts{};
      for (int y = r * kWork; y < (r + 1) * kWork; ++y) {
        for (int x = c * kWork; x < (c + 1) * kWork; ++x) {
          ++counts[indexes[static_cast<std::size_t>(y * width + x)]];
        }
      }
      int lit_colors = 0, most = 0, main = 0;
      for (int n = 1; n < color::kCount; ++n) {
        const int count = counts[static_cast<std::size_t>(n)];
        if (count == 0) continue;
        ++lit_colors;
        if (count >= most) {
          most = count;
          main = n;
        }
      }
      // A cell has 64 samples, so the limit is 16 black ones. With 20 black, 30 of color 2 and 14
      // of color 4, all 44 lit samples become color 2; with 15 black the cell stays as it is.
      if (4 * counts[0] < kWork * kWork || lit_colors < 2) continue;
      for (int y = r * kWork; y < (r + 1) * kWork; ++y) {
        for (int x = c * kWork; x < (c + 1) * kWork; ++x) {
          std::uint8_t& index = indexes[static_cast<std::size_t>(y * width + x)];
          if (index != 0) index = static_cast<std::uint8_t>(main);
        }
      }
    }
  }
  for (std::size_t i = 0; i < indexes.size(); ++i) {
    const Rgb& rgb = kPcPalette[indexes[i]];
    std::uint8_t* p = &rgba[i * 4];
    p[0] = rgb.r;
    p[1] = rgb.g;
    p[2] = rgb.b;
    p[3] = 0xFF;
  }
  // A cell of one color is a blank in it; the others go to chafa side by side in one strip,
  // which gives each the symbol it gets anywhere, as chafa chooses every cell from its own
  // pixels alone (no dithering, no preprocessing).
  std::vector<std::pair<int, int>> mixed;  // cells of the block, row and column in it
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      const std::uint8_t* first =
          &rgba[static_cast<std::size_t>((r * kWork * width + c * kWork) * 4)];
      bool uniform = true;
      for (int y = 0; y < kWork && uniform; ++y) {
        const std::uint8_t* line = first + static_cast<std::size_t>(y * width * 4);
        for (int x = 0; x < kWork && uniform; ++x)
          uniform = std::memcmp(line + x * 4, first, 4) == 0;
      }
      if (!uniform) {
        mixed.emplace_back(r, c);
        continue;
      }
      const int bg =
          NearestPcColor(static_cast<std::uint32_t>(first[0] << 16 | first[1] << 8 | first[2]));
      Cell& cell = picture.At(block.top + r, block.left + c);
      // Without colors a blank can only be dark or lit, and reverse video makes it lit.
      if (depth_ == ColorDepth::kNone) {
        cell = Cell::Of(" ", Pen{});
        cell.pen.reverse = bg != 0;
      } else {
        // The foreground of a blank does not show; it is grey, or black on a grey background, so
        // that the two always differ.
        cell = Cell::Of(" ", PenOf(bg == color::kGrey ? color::kBlack : color::kGrey, bg));
      }
    }
  }
  if (mixed.empty()) return;
  const int strip = static_cast<int>(mixed.size());
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(strip * kWork * kWork * 4));
  for (int k = 0; k < strip; ++k) {
    const auto [r, c] = mixed[static_cast<std::size_t>(k)];
    for (int y = 0; y < kWork; ++y) {
      std::memcpy(&packed[static_cast<std::size_t>((y * strip * kWork + k * kWork) * 4)],
                  &rgba[static_cast<std::size_t>(((r * kWork + y) * width + c * kWork) * 4)],
                  kWork * 4);
    }
  }
  // The canvas takes its size from the config when it is made, so the geometry has to be set
  // before.
  chafa_canvas_config_set_geometry(chafa_->config, strip, 1);
  ChafaCanvas* canvas = chafa_canvas_new(chafa_->config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, packed.data(), strip * kWork,
                               kWork, strip * kWork * 4);
  for (int k = 0; k < strip; ++k) {
    const auto [r, c] = mixed[static_cast<std::size_t>(k)];
    const auto symbol = static_cast<char32_t>(chafa_canvas_get_char_at(canvas, k, 0));
    gint fg_rgb = 0, bg_rgb = 0;
    chafa_canvas_get_colors_at(canvas, k, 0, &fg_rgb, &bg_rgb);
    // Chafa answers in 24-bit colors of its own choosing; they go back to PC colors first, as
    // PenOf takes color numbers.
    const int fg = NearestPcColor(static_cast<std::uint32_t>(fg_rgb));
    const int bg = NearestPcColor(static_cast<std::uint32_t>(bg_rgb));
    Cell& cell = picture.At(block.top + r, block.left + c);
    if (depth_ == ColorDepth::kNone) {
      // Without colors: lit (not 0) or dark, the glyph in reverse video where only its
      // background is lit.
      const bool fg_lit = fg != 0, bg_lit = bg != 0;
      Pen pen;
      pen.reverse = bg_lit;
      // Two lit colors, or two dark ones, look alike without color, so a glyph would show no shape
      // and a blank does.
      const bool same = fg_lit == bg_lit || symbol == U' ';
      cell = Cell::Of(same ? std::string(" ") : glyphs_.Encode(symbol), pen);
      if (same) cell.pen.reverse = fg_lit || bg_lit;
      continue;
    }
    // Two different 24-bit colors can land on the same PC color, where a glyph could not be seen.
    if (symbol == U' ' || fg == bg) {
      cell = Cell::Of(" ", PenOf(bg == color::kGrey ? color::kBlack : color::kGrey, bg));
    } else {
      cell = Cell::Of(glyphs_.Encode(symbol), PenOf(fg, bg));
    }
  }
  chafa_canvas_unref(canvas);
}

// Blanks the whole span first, because the characters fill only its middle and symbols would stay
// visible beside them. Ten characters in a span of 16 cells start 3 cells in; in a span two rows
// high they stand in the upper row. The fit has at least as many cells as the text grid, so a run
// always has room.
void SymbolView::PlaceText(const Run& run, Picture& picture) const {
  const Block span = SpanOf(run);
  const Cell blank = Cell::Of(" ", PenOf(color::kGrey, color::kBlack));
  for (int r = span.top; r <= span.bottom; ++r) {
    for (int c = span.left; c <= span.right; ++c) picture.At(r, c) = blank;
  }
  const int length = run.last - run.first + 1;
  const int start = span.left + (span.right - span.left + 1 - length) / 2;
  const int row = span.top + (span.bottom - span.top) / 2;
  for (int k = 0; k < length; ++k) {
    const auto& text = text_[static_cast<std::size_t>((run.row - 1) * kCols + run.first - 1 + k)];
    // A cell of the run without text keeps the blank put there above.
    if (text) picture.At(row, start + k) = Cell::Of(glyphs_.Pc(text->code), PenOf(text->color, 0));
  }
}

}  // namespace console
