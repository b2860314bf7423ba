// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/pc_display/pc_picture.h"
#include "hosts/posix/output_file.h"

namespace hosts::window {

// The picture as a PNG file: 640 x 350, 8-bit RGB, not interlaced, with a pHYs chunk that
// gives the pixels the PC monitor's proportions (1.37 times taller than wide, 480 : 350), so
// that a viewer that heeds it shows the picture at 4:3. Empty when memory runs out.
std::vector<std::uint8_t> EncodePng(const hosts::pc_display::PcPicture& picture);

// An 8-bit RGBA PNG of `width` x `height` square pixels from rows of `rgba` bytes (4 a pixel:
// red, green, blue, alpha; no padding). Empty when memory runs out.
std::vector<std::uint8_t> EncodeRgbaPng(const std::uint8_t* rgba, int width, int height);

// Writes EncodePng(picture) to `path`, opened as an OutputFile (a regular file, never
// waited on). Empty when written, else the reason in one line.
std::string WritePng(const std::string& path, const hosts::pc_display::PcPicture& picture);

// Writes EncodePng(picture) as the whole content of `file` and closes it. Empty when written,
// else the reason in one line; then a file that was made for it is gone again.
std::string WritePng(hosts::posix::OutputFile& file, const hosts::pc_display::PcPicture& picture);

}  // namespace hosts::window
