// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <string>

#include "hosts/pc_display/pc_picture.h"
#include "hosts/window/scaling.h"

namespace console::window {

// The window on the desktop and what it shows: the 640 x 350 picture as a texture scaled
// with the nearest pixel (sharp on high-DPI displays: the layout is counted in device
// pixels) into the middle of the window, black around it. Owns SDL's video for its life.
class WindowView {
 public:
  // Opens a resizable window at OpeningSize of the display's usable area. Throws FatalError
  // "cannot open a window: <SDL's reason>" when there is no display or no way to draw on it.
  WindowView(ScaleMode mode, const std::string& title);
  ~WindowView();
  WindowView(const WindowView&) = delete;
  WindowView& operator=(const WindowView&) = delete;

  // Shows a new picture.
  void Show(const PcPicture& picture);
  // Shows the picture, which differs from the one shown last only in `area`.
  void Show(const PcPicture& picture, const PixelRect& area);
  // Draws the last picture again, scaled to the window's present size (it was exposed or
  // resized).
  void Redraw();
  // Makes the texture afresh after the drawing device was reset; the caller shows its
  // picture again.
  void DeviceReset();
  // Ctrl+plus (+1), Ctrl+minus (-1), Ctrl+0 (0: the opening size). Outside full screen only.
  void Zoom(int direction);
  // Desktop full screen, or back to the window size it had before.
  void ToggleFullScreen();
  void SetTitle(const std::string& title);

  // The window's id, as SDL's window events carry it.
  Uint32 Id() const { return SDL_GetWindowID(window_); }

 private:
  Size UsableArea() const;  // the usable area of the display the window is on, in points
  void MakeTexture();       // texture_ stays null when it cannot be made

  ScaleMode mode_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Size opening_{};
  Size windowed_{};  // the window's size before it went full screen
  bool full_screen_ = false;
};

}  // namespace console::window
