#include "hosts/window/screenshot.h"

#include "hosts/common/picture.h"
#include "hosts/window/png_file.h"

namespace console::window {

std::string WriteScreenshot(const Console& con, const std::string& path) {
  Picture picture;
  if (con.ScreenMode() == kGraphicsMode) {
    RenderGraphics(con.Graphics(), picture);
  } else {
    RenderText(con.Text(), BlinkPhase{}, picture);
  }
  return WritePng(path, picture);
}

}  // namespace console::window
