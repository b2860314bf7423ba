// SPDX-License-Identifier: MIT
#pragma once

namespace hosts::terminal {

// Every size a terminal or its pty reports is a claim: a terminal may say anything, and a pty
// holds whatever the last program put there. These turn the claims into sizes the host can
// draw: cells and pixels within bounds whose pictures fit in memory, or "not known".

// The most cells the host draws into, each way: a larger terminal shows the game in its top
// left part of this size (a 4K screen with the smallest font has fewer).
inline constexpr int kMostDrawnRows = 256;
inline constexpr int kMostDrawnCols = 512;
// The largest cell, in pixels each way, that is taken for a real one.
inline constexpr int kMostCellPixels = 256;
// The largest pixel area the picture is drawn in: each side, and all of it (a 5K screen
// fits; the kitty protocol's picture of it is 3 bytes a pixel).
inline constexpr int kMostAreaSide = 8192;
inline constexpr long long kMostAreaPixels = 16LL * 1024 * 1024;

// The terminal's size in cells as the host draws it: the claim (the pty's, from 0 to 65535)
// within 1 and the bound.
int DrawnRows(long long claimed);
int DrawnCols(long long claimed);

// One cell's size in pixels; both 0 where it is not known or makes no sense.
struct CellPixels {
  int width = 0, height = 0;
  bool Known() const { return width > 0 && height > 0; }
  bool operator==(const CellPixels&) const = default;
};

// A cell of the claimed size, if it is at least one pixel and at most kMostCellPixels each way.
CellPixels CellOfClaim(long long width, long long height);
// The cell of a text area of `area_width` x `area_height` pixels holding `cols` x `rows`
// cells, as CellOfClaim judges it; not known where either count is not positive.
CellPixels CellOfArea(long long area_width, long long area_height, long long cols, long long rows);

// Pixels fit this terminal: the cell is known and `rows` x `cols` of them lie within the
// bounds of the picture's area.
bool PixelsFit(int rows, int cols, const CellPixels& cell);

// The largest sixel image the terminal claims to take, each way: 0 (no limit known) for a
// claim that is not positive.
int SixelLimit(long long claimed);

}  // namespace hosts::terminal
