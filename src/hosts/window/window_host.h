#pragma once

#include <SDL.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/boot_marker.h"
#include "console/host.h"
#include "hosts/common/signal_flags.h"
#include "hosts/window/key_mapping.h"
#include "hosts/common/picture.h"
#include "hosts/window/scaling.h"
#include "hosts/window/signal_wakeup.h"
#include "hosts/window/window_view.h"
#include "console/time_source.h"

namespace console {

// The game in a window of its own: the PC's 640 x 350 picture of either screen, blinking
// cells and the blinking cursor at the PC's rates, keys from SDL's events as the PC's key
// texts, the real clock, and sleeping in SDL's event wait while the game waits. Closing the
// window, Ctrl+C in it, and SIGINT, SIGTERM or SIGHUP end the game through its normal end
// path (EndRequest); Ctrl+Z in the terminal that started it stops it as usual.
class WindowHost final : public Host, public TimeSource {
 public:
  // Opens the window. Throws FatalError with a one-line reason when no display can be opened.
  explicit WindowHost(window::ScaleMode scale = window::ScaleMode::kAspect);
  // Closes the window, then tells on stderr any problem the player should know of.
  ~WindowHost() override;
  WindowHost(const WindowHost&) = delete;
  WindowHost& operator=(const WindowHost&) = delete;

  // --- Host -------------------------------------------------------------------------------
  TimeSource& Time() override { return *this; }
  void Present(const TextScreen& screen) override;
  void Present(const GraphicsScreen& screen) override;
  // Takes the window's events without waiting and hands over the keys. Throws EndRequest
  // (signal number 0 for a closed window) once, so the end path itself runs undisturbed.
  void DeliverKeys(const std::function<bool(const KeyText&)>& offer) override;
  // Runs the program in the terminal that started the game, or in a terminal window of its
  // own where there is none (see window::TerminalCommand), and waits; the window keeps
  // drawing meanwhile and its keys go nowhere. False when it cannot be started or there is
  // no terminal to run it in (then a note says so when the game ends).
  bool RunProgram(const std::vector<std::string>& argv) override;
  std::optional<std::string> Environment(const std::string& name) const override;
  std::optional<int> ReadRunMarker() override { return marker_.Read(); }
  bool WriteRunMarker(int value) override;

  // --- TimeSource -------------------------------------------------------------------------
  Nanos Now() const override;
  // Sleeps in SDL's event wait until the deadline, or for kKey until a key arrives; redraws
  // at the blink toggles and keeps the window alive meanwhile. Throws EndRequest as
  // DeliverKeys does, so a long tune is cut short too.
  void WaitUntil(Nanos deadline, WaitFor why) override;
  double HostTimeOfDay() const override;

 private:
  void Handle(const SDL_Event& event, bool keys_wanted);
  void TakeEvents(bool keys_wanted);  // every event waiting, without waiting
  void HandleSignals();
  void ThrowIfEnding();
  void RequestEnd(int signal_number);
  // Whether the picture changes at blink toggles, and the next toggle after `now`.
  std::optional<Nanos> NextToggle(Nanos now) const;
  window::BlinkPhase PhaseAt(Nanos t) const;
  // Renders the text screen in the present blink phase (the graphics screen is rendered as
  // it is presented) and shows the picture.
  void Draw();

  std::chrono::steady_clock::time_point start_;
  SignalFlags signals_;  // before SDL's video, so that SDL installs no handlers of its own
  window::WindowView view_;
  Uint32 wake_event_;  // pushed by the signal wake-up and the program runner
  window::SignalWakeup wakeup_;
  BootMarker marker_;
  window::KeyTranslator translator_;
  std::deque<KeyText> keys_;
  std::optional<TextScreen> text_;  // the text screen shown; none while graphics are shown
  window::Picture picture_;         // what the window shows
  window::BlinkPhase drawn_phase_{};
  std::optional<int> end_signal_;  // an end request not yet thrown
  bool end_thrown_ = false;
  std::vector<std::string> notes_;  // told on stderr once the window is closed
};

}  // namespace console
