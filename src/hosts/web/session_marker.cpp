// SPDX-License-Identifier: MIT
#include "hosts/web/session_marker.h"

#include <emscripten/emscripten.h>

namespace hosts::web {
namespace {

// The marker is a session cookie of the page's folder: every tab of the browser session sees
// it, and the browser drops it when it closes. Where cookies are refused (a page opened from
// a file, cookies switched off), the tab's session storage keeps it for the tab instead.
EM_JS(int, tarvo_marker_read, (), {
  function parse(text) {
    var value = text == null ? -1 : parseInt(text, 10);
    return String(value) == text && value >= 0 && value <= 255 ? value : -1;
  }
  try {
    var cookies = document.cookie.split(";");
    for (var i = 0; i < cookies.length; i++) {
      var cookie = cookies[i].trim();
      if (cookie.indexOf("tarvo-run-marker=") == 0) return parse(cookie.substring(17));
    }
    return parse(window.sessionStorage.getItem("tarvo.run-marker"));
  } catch (e) {
    return -1;
  }
});

EM_JS(int, tarvo_marker_write, (int value), {
  var cookie = "tarvo-run-marker=" + value;
  try {
    document.cookie = cookie + "; SameSite=Strict";
    if ((";" + document.cookie.split(" ").join("") + ";").indexOf(";" + cookie + ";") >= 0)
      return 1;
  } catch (e) {
  }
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

// Keeps the low byte, the range Read accepts: 256 is stored as 0.
bool SessionMarker::Write(int value) { return tarvo_marker_write(value & 0xFF) != 0; }

}  // namespace hosts::web
