// SPDX-License-Identifier: MIT
#include "hosts/web/session_marker.h"

#include <emscripten/emscripten.h>

namespace hosts::web {
namespace {

EM_JS(int, tarvo_marker_read, (), {
  try {
    var text = window.sessionStorage.getItem("tarvo.run-marker");
    var value = text == null ? -1 : parseInt(text, 10);
    return String(value) == text && value >= 0 && value <= 255 ? value : -1;
  } catch (e) {
    return -1;
  }
});

EM_JS(int, tarvo_marker_write, (int value), {
  try {
    window.sessionStorage.setItem("tarvo.run-marker", String(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

}  // namespace

std::optional<int> SessionMarker::Read() const {
  const int value = tarvo_marker_read();
  if (value < 0) return std::nullopt;
  return value;
}

bool SessionMarker::Write(int value) { return tarvo_marker_write(value & 0xFF) != 0; }

}  // namespace hosts::web
