// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

namespace hosts::web {

// The replay file the page's address holds after "#replay=" (page/replay.js decodes it),
// byte for byte; none when the address holds none.
std::optional<std::string> PageReplay();

}  // namespace hosts::web
