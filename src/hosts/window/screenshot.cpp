// SPDX-License-Identifier: MIT
#include "hosts/window/screenshot.h"

#include "console/fatal_error.h"
#include "hosts/window/png_file.h"

namespace console::window {
namespace {

// Turns the console's current screen into a PNG, at once or in two stages: PendingScreenshot opens
// its file on construction, and Write fills it later from the stored picture.
OutputFile OpenOrRefuse(const std::string& path) {
  try {
    return OutputFile(path);
  } catch (const FatalError& error) {
    Refuse("--screenshot", error.what());
  }
}

}  // namespace

PcPicture TakeScreenshot(const Console& con) {
  PcPicture picture;
  if (con.ScreenMode() == kGraphicsMode) {
    RenderGraphics(con.Graphics(), picture);
  } else {
    // A default phase instead of the clock's, so blinking does not depend on the moment of the
    // shot.
    RenderText(con.Text(), BlinkPhase{}, picture);
  }
  return picture;
}

std::string WriteScreenshot(const Console& con, const std::string& path) {
  return WritePng(path, TakeScreenshot(con));
}

PendingScreenshot::PendingScreenshot(const std::string& path) : file_(OpenOrRefuse(path)) {}

std::string PendingScreenshot::Write() {
  // Closed without the Keep() that WritePng calls, so a file made for the shot does not stay.
  if (!picture_) {
    file_.Close();
    return {};
  }
  return WritePng(file_, *picture_);
}

}  // namespace console::window
