// SPDX-License-Identifier: MIT
#include "hosts/web/page_canvas.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstring>

namespace console::web {
namespace {

// Keeps a copy of the picture on the canvas and sends the browser just the rectangle that changed.
// The comparing Show finds it with ChangedRegion; the other Show updates both the picture copy and
// the RGBA bytes, then has the canvas repainted from those bytes.
constexpr std::size_t kRgbaBytes = static_cast<std::size_t>(kPixelWidth) * kPixelHeight * 4;

// The pixels are read straight out of the module's memory, which never grows.
EM_JS(void, tarvo_canvas_put, (const std::uint8_t* rgba, int x, int y, int w, int h), {
  var canvas = document.getElementById("screen");
  if (!canvas) return;
  var image = Module["tarvoImage"];
  if (!image || Module["tarvoImageAt"] != rgba || image.data.buffer != HEAPU8.buffer) {
    // A view of the module's memory, not a copy: later writes to the bytes show up in the same
    // image, which is rebuilt only when the address or the buffer changes.
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, rgba, canvas.width * canvas.height * 4);
    image = Module["tarvoImage"] = new ImageData(bytes, canvas.width, canvas.height);
    Module["tarvoImageAt"] = rgba;
  }
  canvas.getContext("2d", {alpha : false}).putImageData(image, 0, 0, x, y, w, h);
  if (!Module["tarvoShown"]) {
    Module["tarvoShown"] = true;
    performance.mark("tarvo-first-picture");
    if (Module["onFirstPicture"]) Module["onFirstPicture"]();
  }
});

}  // namespace

PageCanvas::PageCanvas() : rgba_(kRgbaBytes, 0) {
  // Alpha is set to opaque once here, as Show writes only the three color bytes.
  for (std::size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 0xFF;
}

void PageCanvas::Show(const window::PcPicture& picture) {
  if (!drawn_) {
    Show(picture, PixelRect{});
  } else if (const auto region = ChangedRegion(shown_, picture)) {
    Show(picture, *region);
  }
}

void PageCanvas::Show(const window::PcPicture& picture, const PixelRect& region) {
  // The region's edges are inclusive, hence the + 1 in the width and height below.
  for (int y = region.y1; y <= region.y2; ++y) {
    for (int x = region.x1; x <= region.x2; ++x) {
      const Rgb color = picture.At(x, y);
      shown_.Set(x, y, color);
      // Pixel x = 5, y = 2 starts at byte (2 * 640 + 5) * 4 = 5140.
      std::uint8_t* to = rgba_.data() + (static_cast<std::size_t>(y) * kPixelWidth + x) * 4;
      to[0] = color.r;
      to[1] = color.g;
      to[2] = color.b;
    }
  }
  drawn_ = true;
  tarvo_canvas_put(rgba_.data(), region.x1, region.y1, region.x2 - region.x1 + 1,
                   region.y2 - region.y1 + 1);
}

void PageCanvas::Clear() { Show(window::PcPicture{}); }

std::optional<PixelRect> ChangedRegion(const window::PcPicture& before,
                                       const window::PcPicture& after) {
  constexpr auto kPitch = static_cast<std::size_t>(window::PcPicture::kPitch);
  std::optional<PixelRect> region;
  for (int y = 0; y < kPixelHeight; ++y) {
    const std::uint8_t* a = before.Data() + static_cast<std::size_t>(y) * kPitch;
    const std::uint8_t* b = after.Data() + static_cast<std::size_t>(y) * kPitch;
    if (std::memcmp(a, b, kPitch) == 0) continue;
    // The scans need no bounds check: the rows are known to differ somewhere.
    std::size_t first = 0, last = kPitch - 1;
    while (a[first] == b[first]) ++first;
    while (a[last] == b[last]) --last;
    // Three bytes make a pixel, so differing bytes 10 to 14 give pixels 3 to 4.
    const int x1 = static_cast<int>(first / 3), x2 = static_cast<int>(last / 3);
    if (!region) {
      region = PixelRect{x1, y, x2, y};
    } else {
      region->x1 = std::min(region->x1, x1);
      region->x2 = std::max(region->x2, x2);
      // Rows come top to bottom, so y1 stays at the first differing row.
      region->y2 = y;
    }
  }
  return region;
}

}  // namespace console::web
