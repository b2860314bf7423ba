// SPDX-License-Identifier: MIT
#include "hosts/window/scaling.h"

#include <algorithm>
#include <cmath>

#include "console/graphics_screen.h"

namespace hosts::window {
namespace {

// The room a window's frame and title bar take around its drawing area.
constexpr Size kFrame{32, 64};

Rect Centred(Size area, int w, int h) { return {(area.w - w) / 2, (area.h - h) / 2, w, h}; }

bool Fits(Size inner, Size outer) { return inner.w <= outer.w && inner.h <= outer.h; }

Size Room(Size usable) {
  return {std::max(usable.w - kFrame.w, 1), std::max(usable.h - kFrame.h, 1)};
}

// The index of the largest step that fits into `area`, or -1 when none does.
int LargestStepWithin(Size area, ScaleMode mode) {
  int step = -1;
  while (Fits(ZoomStep(step + 1, mode), area)) ++step;
  return step;
}

}  // namespace

Rect PictureRect(Size area, ScaleMode mode) {
  if (area.w <= 0 || area.h <= 0) return {};
  if (mode == ScaleMode::kInteger) {
    const int factor = std::min(area.w / console::kPixelWidth, area.h / console::kPixelHeight);
    if (factor >= 1)
      return Centred(area, console::kPixelWidth * factor, console::kPixelHeight * factor);
    const double shrink = std::min(static_cast<double>(area.w) / console::kPixelWidth,
                                   static_cast<double>(area.h) / console::kPixelHeight);
    return Centred(area, std::max(1, static_cast<int>(std::lround(console::kPixelWidth * shrink))),
                   std::max(1, static_cast<int>(std::lround(console::kPixelHeight * shrink))));
  }
  // 4:3: as wide as the area where the area is relatively taller, else as high.
  if (static_cast<long long>(area.w) * 3 <= static_cast<long long>(area.h) * 4) {
    return Centred(area, area.w, std::max(1, static_cast<int>(std::lround(area.w * 0.75))));
  }
  return Centred(area, std::max(1, static_cast<int>(std::lround(area.h * 4.0 / 3.0))), area.h);
}

Size ZoomStep(int step, ScaleMode mode) {
  step = std::max(step, 0);
  if (mode == ScaleMode::kInteger)
    return {console::kPixelWidth * (step + 1), console::kPixelHeight * (step + 1)};
  return {320 * (step + 2), 240 * (step + 2)};
}

Size OpeningSize(Size usable, ScaleMode mode) {
  const Size room = Room(usable);
  const int step = LargestStepWithin(room, mode);
  return step < 0 ? room : ZoomStep(step, mode);
}

Size ZoomedSize(Size current, int direction, Size usable, ScaleMode mode) {
  const Size room = Room(usable);
  const int held = LargestStepWithin(current, mode);  // -1: smaller than every step
  int target = held;
  if (direction > 0) {
    target = held + 1;
  } else if (direction < 0) {
    target = (held >= 0 && ZoomStep(held, mode) == current) ? held - 1 : held;
    // A window larger than the screen's room (maximised) comes down to what fits.
    target = std::min(target, LargestStepWithin(room, mode));
  }
  target = std::max(target, 0);
  const Size size = ZoomStep(target, mode);
  return Fits(size, room) ? size : current;
}

}  // namespace hosts::window
