#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/common/picture.h"

namespace console::window {

// The picture as a PNG file: 640 x 350, 8-bit RGB, not interlaced, with a pHYs chunk that
// gives the pixels the PC monitor's proportions (1.37 times taller than wide, 480 : 350), so
// that a viewer that heeds it shows the picture at 4:3. Empty when memory runs out.
std::vector<std::uint8_t> EncodePng(const Picture& picture);

// Writes EncodePng(picture) to `path`. Empty when written, else the reason in one line.
std::string WritePng(const std::string& path, const Picture& picture);

}  // namespace console::window
