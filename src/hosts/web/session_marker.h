// SPDX-License-Identifier: MIT
#pragma once

#include <optional>

namespace hosts::web {

// The once-per-boot marker of the page: kept in a session cookie, so the intro shows once per
// browser session: the tabs of one session share it, reloads keep it, and it is gone when the
// browser closes. Where the browser refuses cookies, the tab's session storage holds it.
class SessionMarker {
 public:
  // The stored byte 0-255, or none when none is stored or the storage cannot be read.
  std::optional<int> Read() const;
  // Stores it; false when the browser refuses (storage switched off or full).
  bool Write(int value);
};

}  // namespace hosts::web
