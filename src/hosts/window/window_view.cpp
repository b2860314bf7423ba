// SPDX-License-Identifier: MIT
#include "hosts/window/window_view.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "console/fatal_error.h"
#include "hosts/window/icon.h"

namespace hosts::window {
namespace {

[[noreturn]] void CannotOpen() {
  throw console::FatalError(std::string("cannot open a window: ") + SDL_GetError());
}

// SDL falls back to drivers that draw nowhere when no display answers; the game would then
// run unseen. Unless SDL_VIDEODRIVER names a driver, only those with a display are tried
// (Wayland only where a compositor is named, so its library has nothing to complain about).
void ChooseDisplayDrivers() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) return;
  SDL_SetHint(SDL_HINT_VIDEODRIVER,
              std::getenv("WAYLAND_DISPLAY") != nullptr ? "x11,wayland,KMSDRM" : "x11,KMSDRM");
}

[[noreturn]] void NoDisplay() {
  if (std::getenv("SDL_VIDEODRIVER") != nullptr) CannotOpen();
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland_display = std::getenv("WAYLAND_DISPLAY");
  if (x_display == nullptr && wayland_display == nullptr) {
    throw console::FatalError(
        "cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY are not set)");
  }
  std::string named;
  if (x_display != nullptr) named += std::string(" DISPLAY=") + x_display;
  if (wayland_display != nullptr) named += std::string(" WAYLAND_DISPLAY=") + wayland_display;
  throw console::FatalError("cannot open a window: the display does not answer (" +
                            named.substr(1) + ")");
}

// The game's icon on its window, for the task bar and the window list (the desktop scales
// it to the size it shows). A window without it shows the desktop's default icon.
void SetIcon(SDL_Window* window) {
  constexpr int kSize = 64;
  std::vector<std::uint8_t> rgba = DrawIcon(kSize);
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), kSize, kSize, 32, kSize * 4,
                                                         SDL_PIXELFORMAT_RGBA32);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

WindowView::WindowView(ScaleMode mode, const std::string& title) : mode_(mode) {
  // The game's own handlers catch the signals; a game left on its board may let the screen
  // saver start; full screen stays up while the player looks at Help in another window.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
  ChooseDisplayDrivers();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) NoDisplay();

  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) {
    usable = {0, 0, 1024, 768};  // a display that will not say: a size every display has
  }
  opening_ = OpeningSize({usable.w, usable.h}, mode_);
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, opening_.w,
                       opening_.h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    CannotOpen();
  }
  SDL_SetWindowMinimumSize(window_, 160, 120);
  SetIcon(window_);
  renderer_ = SDL_CreateRenderer(window_, -1, 0);
  if (renderer_ == nullptr) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    CannotOpen();
  }
  MakeTexture();
  if (texture_ == nullptr) {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    CannotOpen();
  }
  windowed_ = opening_;
  Show(hosts::pc_display::PcPicture{});  // black until the game shows its first screen
}

WindowView::~WindowView() {
  // The reverse of the order of making: the texture belongs to the renderer, and the renderer
  // draws into the window.
  SDL_DestroyTexture(texture_);
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void WindowView::MakeTexture() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                               console::kPixelWidth, console::kPixelHeight);
  if (texture_ != nullptr) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

void WindowView::Show(const hosts::pc_display::PcPicture& picture) {
  Show(picture, console::PixelRect{});
}

void WindowView::Show(const hosts::pc_display::PcPicture& picture, const console::PixelRect& area) {
  if (texture_ != nullptr) {
    const SDL_Rect rect{area.x1, area.y1, area.x2 - area.x1 + 1, area.y2 - area.y1 + 1};
    const std::uint8_t* first =
        picture.Data() + area.y1 * hosts::pc_display::PcPicture::kPitch + area.x1 * 3;
    SDL_UpdateTexture(texture_, &rect, first, hosts::pc_display::PcPicture::kPitch);
  }
  Redraw();
}

void WindowView::Redraw() {
  if (texture_ == nullptr) return;
  int w = 0, h = 0;
  // Asked in device pixels, which on a high-density display can be more than the window's size in
  // points.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  const Rect where = PictureRect({w, h}, mode_);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  // Clears the whole frame each time: this paints the black bars, and SDL does not keep the old
  // frame after presenting.
  SDL_RenderClear(renderer_);
  const SDL_Rect target{where.x, where.y, where.w, where.h};
  SDL_RenderCopy(renderer_, texture_, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

void WindowView::DeviceReset() { MakeTexture(); }

Size WindowView::UsableArea() const {
  SDL_Rect usable{};
  const int display = SDL_GetWindowDisplayIndex(window_);
  if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) return opening_;
  return {usable.w, usable.h};
}

void WindowView::Zoom(int direction) {
  // The full-screen size is the desktop's, so zooming waits until the window is back.
  if (full_screen_) return;
  // Restored first, so that the new size applies to an ordinary window.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MAXIMIZED) != 0) SDL_RestoreWindow(window_);
  Size size = opening_;
  if (direction != 0) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // In kAspect, 800 x 600 holds step 0: +1 gives 960 x 720 if the usable area is at least 992 x
    // 784, and -1 gives 640 x 480.
    size = ZoomedSize({w, h}, direction, UsableArea(), mode_);
  }
  SDL_SetWindowSize(window_, size.w, size.h);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(window_)),
                        SDL_WINDOWPOS_CENTERED_DISPLAY(SDL_GetWindowDisplayIndex(window_)));
  Redraw();
}

void WindowView::ToggleFullScreen() {
  if (!full_screen_) {
    // Read before the switch, as afterwards the window has the desktop's size.
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    // When SDL refuses, full_screen_ keeps its value, so the flag matches the window and the next
    // press tries the same switch again.
    if (SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return;
    full_screen_ = true;
  } else {
    if (SDL_SetWindowFullscreen(window_, 0) != 0) return;
    full_screen_ = false;
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
  }
  Redraw();
}

void WindowView::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

}  // namespace hosts::window
