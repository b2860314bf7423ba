// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "console/fatal_error.h"
#include "replay/recording.h"

namespace replay {

// A replay file that cannot be played: one line naming the file and, where one is at fault,
// the line ("game.rpl:7: keys out of order: ...").
class ReplayError : public console::FatalError {
 public:
  explicit ReplayError(const std::string& message) : console::FatalError(message) {}
};

// The longest replay file read: a whole day of steady typing fits many times over.
inline constexpr std::size_t kLargestReplay = 4u << 20;

// Reads a replay file's whole text; `file` names it in the errors. Throws ReplayError for
// another format or version, a broken line, a moment before the one above it, a file that
// stops in the middle of a line, one longer than kLargestReplay, or anything after the end.
Recording ReadRecording(std::string_view text, const std::string& file);

}  // namespace replay
