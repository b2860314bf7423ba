// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace hosts::web {

// The once-per-boot marker of the page: kept in the browser's session storage, so the intro
// shows once per browser session (a tab's life, reloads included).
class SessionMarker {
 public:
  // The stored byte 0-255, or none when none is stored or the storage cannot be read.
  std::optional<int> Read() const;
  // Stores it; false when the browser refuses (storage switched off or full).
  bool Write(int value);
};

}  // namespace hosts::web
