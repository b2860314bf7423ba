// SPDX-License-Identifier: MIT
#include "screens/intro.h"

#include "console/key_text.h"
#include "screens/choice_keys.h"

namespace screens {
namespace {

namespace color = console::color;

constexpr int kTitleColor = color::kYellow;
constexpr int kFrameColor = color::kLightBlue;
constexpr int kDotted = 0x0AAA;
constexpr bool kFilled = true, kOutline = false;

// The seven boxes that stand for one lit pixel (column i, row j) of the small title: filled
// blocks shaded row by row in the band from y 35, dotted outlines in the band from y 150, and
// blue, red and white blocks in the band from y 260. Sizes and places are single-precision
// reals, as the game computes them; the console rounds them to pixels.
void DrawTitlePixel(console::Console& con, int i, int j) {
  constexpr float s = 3.4f;
  const float x = 50 + s * static_cast<float>(i);
  const float sj = s * static_cast<float>(j);
  const int shade = color::kCyan + j;  // cyan to white over the rows that can be lit
  con.DrawBox(x, 150 + sj, x + s, 150 + sj + s, j + 31, kDotted, kOutline);  // drawn as 15
  con.DrawBox(x, 150 + sj, x + s + 3, 150 + sj + s + 3, shade, kDotted, kOutline);
  con.DrawBox(x, 35 + sj, x + s, 35 + sj + s, shade, std::nullopt, kFilled);
  con.DrawBox(x, 35 + sj, x + s + 3, 35 + sj + s + 3, shade, std::nullopt, kFilled);
  con.DrawBox(x, 260 + sj, x + s + 6, 260 + sj + s + 3, color::kBlue, std::nullopt, kFilled);
  con.DrawBox(x, 263 + sj, x + s, 260 + sj + s + 6, color::kRed, std::nullopt, kFilled);
  con.DrawBox(x - 1, 262 + sj, x + s, 262 + sj + s, color::kWhite, std::nullopt, kFilled);
}

// Reads the small yellow title back pixel by pixel, column by column: viewport point
// (i + 191, j) is screen pixel (i + 192, j + 1). Pixel row 14 of the screen is the frame, so
// the last row never matches.
void MagnifiedTitle(console::Console& con) {
  for (int i = 0; i <= 160; ++i) {
    for (int j = 0; j <= 13; ++j) {
      if (con.PixelColor(i + 191, j) == kTitleColor) DrawTitlePixel(con, i, j);
    }
  }
}

}  // namespace

void ShowIntro(console::Console& con, rules::GameState& game, float& result) {
  con.SetScreenMode(console::kGraphicsMode);

  con.MoveCursor(1, 5);
  con.SetColor(color::kWhite);
  con.PutLine(" F1 = CONTINUE ");
  con.MoveCursor(1, 65);
  con.SetColor(color::kWhite);
  con.PutLine(" F2 = QUIT");
  con.MoveCursor(1, 25);
  con.SetColor(kTitleColor);
  con.PutLine("TARVOLENQUISTRAMONDE");  // x 192 to 351

  con.DrawBox(1, 0, 637, 14, kFrameColor);
  con.DrawBox(1, 15, 637, 347, kFrameColor);
  con.SetViewport(1, 1, 638, 346, std::nullopt, kFrameColor);  // border (0, 0)-(639, 347)

  MagnifiedTitle(con);

  const console::KeyText esc = console::CharKey(console::code::kEsc);
  const console::KeyText enter = console::CharKey(console::code::kEnter);
  ArmChoiceKeys(con, game);
  // Each pass reads one key first and acts on Esc or Enter only after all three tunes are
  // queued; a choice by F1 or F2 ends the loop at the test after the tune being queued.
  for (;;) {
    const console::KeyText k = con.PollKey();
    con.PlayMusic(kIntroTunes[0]);
    if (game.introChoice != 0) break;
    con.PlayMusic(kIntroTunes[1]);
    if (game.introChoice != 0) break;
    con.PlayMusic(kIntroTunes[2]);
    if (game.introChoice != 0) break;
    if (k == esc || k == enter) break;
  }
  EndChoice(con, game, result);
}

}  // namespace screens
