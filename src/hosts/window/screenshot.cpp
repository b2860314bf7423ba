// SPDX-License-Identifier: MIT
#include "hosts/window/screenshot.h"

#include "console/fatal_error.h"
#include "hosts/window/png_file.h"

namespace hosts::window {
namespace {

hosts::posix::OutputFile OpenOrRefuse(const std::string& path) {
  try {
    return hosts::posix::OutputFile(path);
  } catch (const console::FatalError& error) {
    console::Refuse("--screenshot", error.what());
  }
}

}  // namespace

hosts::pc_display::PcPicture TakeScreenshot(const console::Console& con) {
  hosts::pc_display::PcPicture picture;
  if (con.ScreenMode() == console::kGraphicsMode) {
    hosts::pc_display::RenderGraphics(con.Graphics(), picture);
  } else {
    hosts::pc_display::RenderText(con.Text(), hosts::pc_display::BlinkPhase{}, picture);
  }
  return picture;
}

std::string WriteScreenshot(const console::Console& con, const std::string& path) {
  return WritePng(path, TakeScreenshot(con));
}

PendingScreenshot::PendingScreenshot(const std::string& path) : file_(OpenOrRefuse(path)) {}

std::string PendingScreenshot::Write() {
  if (!picture_) {
    file_.Close();
    return {};
  }
  return WritePng(file_, *picture_);
}

}  // namespace hosts::window
