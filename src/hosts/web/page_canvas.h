// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "console/graphics_screen.h"
#include "hosts/pc_display/pc_picture.h"

namespace console::web {

// The page's canvas (the element with id "screen", 640 x 350 pixels; the page scales it to
// the PC monitor's 4:3 with the nearest pixel). Only the part of a picture that differs from
// what the canvas shows goes to the browser, so a blinking cursor costs a cell a toggle.
// The first picture shown sets the performance mark "tarvo-first-picture".
class PageCanvas {
 public:
  PageCanvas();

  // Shows the picture.
  void Show(const window::PcPicture& picture);
  // Shows the picture's pixels of `region`, where the caller knows all changes lie; the
  // rest of the canvas stays as it was.
  void Show(const window::PcPicture& picture, const PixelRect& region);

  // Paints the whole canvas black.
  void Clear();

 private:
  window::PcPicture shown_;         // what the canvas shows
  std::vector<std::uint8_t> rgba_;  // the same, four bytes a pixel, as the browser takes it
  bool drawn_ = false;              // anything was put on the canvas yet
};

// The smallest rectangle that holds every pixel in which the two pictures differ; none when
// they are the same.
std::optional<PixelRect> ChangedRegion(const window::PcPicture& before,
                                       const window::PcPicture& after);

}  // namespace console::web
