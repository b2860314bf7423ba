#include "hosts/web/page_canvas.h"

#include <emscripten/emscripten.h>

namespace console::web {
namespace {

constexpr std::size_t kRgbaBytes = static_cast<std::size_t>(kPixelWidth) * kPixelHeight * 4;

// The pixels are read straight out of the module's memory, which never grows.
EM_JS(void, tarvo_canvas_put, (const std::uint8_t* rgba, int x, int y, int w, int h), {
  var canvas = document.getElementById("screen");
  if (!canvas) return;
  var image = Module["tarvoImage"];
  if (!image || Module["tarvoImageAt"] != rgba || image.data.buffer != HEAPU8.buffer) {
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
  for (std::size_t i = 3; i < rgba_.size(); i += 4) rgba_[i] = 0xFF;
}

void PageCanvas::Show(const window::Picture& picture, const PixelRect& region) {
  for (int y = region.y1; y <= region.y2; ++y) {
    const std::uint8_t* from = picture.Data() + y * window::Picture::kPitch + region.x1 * 3;
    std::uint8_t* to = rgba_.data() + (static_cast<std::size_t>(y) * kPixelWidth + region.x1) * 4;
    for (int x = region.x1; x <= region.x2; ++x, from += 3, to += 4) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  tarvo_canvas_put(rgba_.data(), region.x1, region.y1, region.x2 - region.x1 + 1,
                   region.y2 - region.y1 + 1);
}

void PageCanvas::Clear() { Show(window::Picture{}); }

}  // namespace console::web
