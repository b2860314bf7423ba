#pragma once

#include <cstdint>
#include <vector>

#include "console/graphics_screen.h"
#include "hosts/common/picture.h"

namespace console::web {

// The page's canvas (the element with id "screen", 640 x 350 pixels; the page scales it to
// the PC monitor's 4:3 with the nearest pixel): shows a picture, or the part of it that
// changed. The first picture shown sets the performance mark "tarvo-first-picture".
class PageCanvas {
 public:
  PageCanvas();

  // Copies the pixels of `region` from the picture onto the canvas; the rest of the canvas
  // stays as it was.
  void Show(const window::Picture& picture, const PixelRect& region = PixelRect{});

  // Paints the whole canvas black.
  void Clear();

 private:
  std::vector<std::uint8_t> rgba_;  // the canvas's pixels, four bytes each, opaque
};

}  // namespace console::web
