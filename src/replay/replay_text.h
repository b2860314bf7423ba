// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/key_text.h"
#include "console/time_source.h"

namespace replay {

// The lines of a replay file, each ending in a newline (see docs/replay-format.md).

// The first lines: the format and version, the start, the options.
std::string HeadLines(long long start_micros, bool intro_now);
std::string KeyLine(console::Nanos at, std::string_view key);
std::string ProgramLine(console::Nanos at, bool started);
std::string MarkerLine(console::Nanos at, std::optional<int> marker);
std::string EndLine(console::Nanos at);

// A moment as "seconds.nanoseconds" (9 digits after the point).
std::string MomentText(console::Nanos at);
// A time of day in microseconds as "hh:mm:ss.uuuuuu".
std::string StartText(long long start_micros);
// A key's bytes with every byte outside '!' to '~', and the backslash, as \xHH; a key
// without a character code (0 and the scan code) all as \xHH.
std::string EscapedKey(std::string_view key);

}  // namespace replay
