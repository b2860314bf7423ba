// SPDX-License-Identifier: MIT
#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <vector>

#include "console/keyboard_input.h"
#include "hosts/pc_display/pc_picture.h"
#include "hosts/posix/posix_host.h"
#include "hosts/window/key_mapping.h"
#include "hosts/window/scaling.h"
#include "hosts/window/signal_wakeup.h"
#include "hosts/window/window_view.h"

namespace console {

// The game in a window of its own: the PC's 640 x 350 picture of either screen, blinking
// cells and the blinking cursor at the PC's rates, keys from SDL's events as the PC's key
// texts, and sleeping in SDL's event wait while the game waits; the system half is
// PosixHost's. Closing the window, Ctrl+C in it, and SIGINT, SIGTERM or SIGHUP end the game
// through its normal end path (EndRequest); Ctrl+Z in the terminal that started it stops it
// as usual.
class WindowHost final : public PosixHost {
 public:
  // Opens the window. Throws FatalError with a one-line reason when no display can be opened.
  explicit WindowHost(window::ScaleMode scale = window::ScaleMode::kAspect);
  // Closes the window, then tells on stderr any problem the player should know of.
  ~WindowHost() override = default;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // --- Host -------------------------------------------------------------------------------
  // Draws again only what the damage covers, and what the blink and the cursor change.
  void Present(const TextScreen& screen, const ScreenDamage& damage) override;
  void Present(const GraphicsScreen& screen, const PixelDamage& damage) override;
  void ConnectKeyboard(KeyboardInput& keyboard) override { keyboard_ = &keyboard; }
  // Takes the window's events without waiting and presses their keys into the keyboard.
  // SDL queues every event in one queue that must be emptied, so the window cannot leave
  // keys unread: a key typed while the keyboard is full is lost, as on the PC (a function
  // key whose event is on still reaches its event). Throws EndRequest (signal number 0 for
  // a closed window) once, so the end path itself runs undisturbed.
  void TakeInput() override;
  // Runs the program in the terminal that started the game, or in a terminal window of its
  // own where there is none (see window::TerminalCommand), and waits; the window keeps
  // drawing meanwhile and its keys go nowhere. False when it cannot be started or there is
  // no terminal to run it in (then a note says so when the game ends).
  bool RunProgram(const std::vector<std::string>& argv) override;

  // --- TimeSource -------------------------------------------------------------------------
  // Sleeps in SDL's event wait until the deadline, or for kKey until a key was pressed into
  // the keyboard; redraws at the blink toggles and keeps the window alive meanwhile. Throws
  // EndRequest as TakeInput does, so a long tune is cut short too.
  void WaitUntil(Nanos deadline, WaitFor why) override;

 private:
  void Handle(const SDL_Event& event, bool keys_wanted);
  void TakeEvents(bool keys_wanted);  // every event waiting, without waiting
  void HandleSignals();
  // A key for the game: into the keyboard, unless a program has the keys (`keys_wanted`).
  void PressKey(const KeyText& key, bool keys_wanted);
  // Whether the picture changes at blink toggles, and the next toggle after `now`.
  std::optional<Nanos> NextToggle(Nanos now) const;
  // Brings the picture of the text screen up to `screen` in the present blink phase, drawing
  // only what `damage` and the phase change, and shows it (the graphics screen is rendered as
  // it is presented).
  void DrawText(const TextScreen& screen, const ScreenDamage& damage);

  window::WindowView view_;  // after PosixHost's signal handlers, so SDL installs none
  Uint32 wake_event_;        // pushed by the signal wake-up and the program runner
  window::SignalWakeup wakeup_;
  window::KeyTranslator translator_;
  KeyboardInput* keyboard_ = nullptr;
  bool key_pressed_ = false;        // a key went to the keyboard since the present wait began
  std::optional<TextScreen> text_;  // the text screen shown; none while graphics are shown
  bool graphics_shown_ = false;     // the graphics screen presented last is shown
  window::PcPicture picture_;       // what the window shows
  window::BlinkPhase drawn_phase_{};
};

}  // namespace console
