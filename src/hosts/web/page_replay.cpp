// SPDX-License-Identifier: MIT
#include "hosts/web/page_replay.h"

#include <emscripten/emscripten.h>

namespace hosts::web {
namespace {

// The decoded replay's length in bytes, -1 without one.
EM_JS(int, tarvo_replay_length, (), {
  var text = Module["tarvoReplay"];
  return typeof text == "string" ? text.length : -1;
});

// Its bytes (one per character of the decoded text) into `to`.
EM_JS(void, tarvo_replay_copy, (char* to), {
  var text = Module["tarvoReplay"];
  for (var i = 0; i < text.length; ++i) HEAPU8[to + i] = text.charCodeAt(i) & 255;
});

}  // namespace

std::optional<std::string> PageReplay() {
  const int length = tarvo_replay_length();
  if (length < 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(length), '\0');
  if (length > 0) tarvo_replay_copy(bytes.data());
  return bytes;
}

}  // namespace hosts::web
