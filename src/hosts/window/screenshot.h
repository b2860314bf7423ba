// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "hosts/pc_display/pc_picture.h"
#include "hosts/posix/output_file.h"

namespace console::window {

// The picture the console shows (see EncodePng): the graphics screen in mode 9, else the
// text screen with its blinking cells and its cursor in their shown phase.
PcPicture TakeScreenshot(const Console& con);

// Writes TakeScreenshot(con) as a PNG file. Empty when written, else the reason in one line.
std::string WriteScreenshot(const Console& con, const std::string& path);

// The screenshot the player asked for with --screenshot FILE. Its file is opened when the
// program starts, before the terminal is taken, so a name that cannot be used is refused
// then; the picture is taken while the console lives, and written after the terminal was
// given back, so nothing the file does can keep the terminal.
class PendingScreenshot {
 public:
  // Opens the file (see OutputFile). Throws FatalError "--screenshot: cannot write <path>:
  // <reason>".
  explicit PendingScreenshot(const std::string& path);

  // Takes the picture the console shows now; a later call takes it again.
  void Take(const Console& con) { picture_ = TakeScreenshot(con); }
  // Writes the picture taken as the file's whole content. Empty when written, else the
  // reason in one line. No picture taken (the game never started): the file goes again if
  // it was made for it, and the answer is empty.
  std::string Write();

 private:
  OutputFile file_;
  std::optional<PcPicture> picture_;
};

}  // namespace console::window
