#pragma once

#include <string>

#include "console/console.h"

namespace console::window {

// Writes the picture the console shows as a PNG file (see EncodePng): the graphics screen in
// mode 9, else the text screen with its blinking cells and its cursor in their shown phase.
// Empty when written, else the reason in one line.
std::string WriteScreenshot(const Console& con, const std::string& path);

}  // namespace console::window
