// SPDX-License-Identifier: MIT
#include "hosts/window/window_host.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <csignal>
#include <thread>

#include "hosts/window/terminal_command.h"

namespace hosts::window {
namespace {

constexpr char kTitle[] = "Tarvolenquistramonde v(1.0)";
constexpr char kHelpTitle[] = "Tarvolenquistramonde v(1.0) - Help is open in the terminal";
// The title of the terminal window the help viewer opens in, when the game has no terminal.
constexpr char kHelpTerminalTitle[] = "Tarvolenquistramonde help";

// What a wake-up event says (its user code): the program runner's end; the signal wake-up's
// events say 0.
constexpr Sint32 kProgramEnded = 1;

// Milliseconds for SDL's wait, rounded up so that the wait never ends before `span`.
int WaitMilliseconds(console::Nanos span) {
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(span).count();
  return static_cast<int>(std::clamp<long long>(ms, 1, INT_MAX));
}

}  // namespace

// The members are built in the order view_, wake_event_, wakeup_: SDL is running before an event
// type is registered, and the thread starts with that type. Destruction goes the other way, so the
// thread is joined before the view shuts SDL's video down.
WindowHost::WindowHost(window::ScaleMode scale)
    : view_(scale, kTitle),
      wake_event_(SDL_RegisterEvents(1)),
      wakeup_(SignalWakeFd(), wake_event_) {
  SDL_StartTextInput();
}

// --- the picture --------------------------------------------------------------------------

std::optional<console::Nanos> WindowHost::NextToggle(console::Nanos now) const {
  if (!text_) return std::nullopt;
  return hosts::pc_display::NextBlinkChange(*text_, now);
}

void WindowHost::DrawText(const console::TextScreen& screen, const console::ScreenDamage& damage) {
  const hosts::pc_display::BlinkPhase phase = hosts::pc_display::BlinkPhaseAt(Now());
  console::PixelDamage drawn = console::PixelDamage::Everything();
  if (text_) {
    drawn = hosts::pc_display::UpdateText(*text_, drawn_phase_, screen, damage, phase, picture_);
  } else {
    hosts::pc_display::RenderText(screen, phase, picture_);
  }
  text_ = screen;
  drawn_phase_ = phase;
  if (drawn.Area()) view_.Show(picture_, *drawn.Area());
}

void WindowHost::Present(const console::TextScreen& screen, const console::ScreenDamage& damage) {
  graphics_shown_ = false;
  DrawText(screen, damage);
}

void WindowHost::Present(const console::GraphicsScreen& screen,
                         const console::PixelDamage& damage) {
  // Coming from the text screen, the whole picture changes.
  const console::PixelDamage area = graphics_shown_ ? damage : console::PixelDamage::Everything();
  text_.reset();
  graphics_shown_ = true;
  if (!area.Area()) return;
  hosts::pc_display::RenderGraphics(screen, *area.Area(), picture_);
  view_.Show(picture_, *area.Area());
}

// --- events -------------------------------------------------------------------------------

void WindowHost::Handle(const SDL_Event& event, bool keys_wanted) {
  switch (event.type) {
    case SDL_QUIT:
      EndRequests().Request(0);
      break;
    case SDL_WINDOWEVENT:
      if (event.window.event == SDL_WINDOWEVENT_CLOSE) EndRequests().Request(0);
      if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
          event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        view_.Redraw();
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      view_.Redraw();
      break;
    case SDL_RENDER_DEVICE_RESET:
      view_.DeviceReset();
      if (text_) DrawText(*text_, console::ScreenDamage());
      view_.Show(picture_);
      break;
    case SDL_KEYDOWN: {
      const auto press = translator_.Pressed(event.key.keysym.scancode, event.key.keysym.sym,
                                             event.key.keysym.mod);
      switch (press.command) {
        case window::WindowCommand::kZoomIn:
          view_.Zoom(+1);
          break;
        case window::WindowCommand::kZoomOut:
          view_.Zoom(-1);
          break;
        case window::WindowCommand::kZoomReset:
          view_.Zoom(0);
          break;
        case window::WindowCommand::kFullScreen:
          if (event.key.repeat == 0) view_.ToggleFullScreen();
          break;
        case window::WindowCommand::kEnd:
          EndRequests().Request(SIGINT);
          break;
        case window::WindowCommand::kNone:
          if (press.key) PressKey(*press.key, keys_wanted);
          break;
      }
      break;
    }
    case SDL_TEXTINPUT:
      for (const auto& key : translator_.Typed(event.text.text)) PressKey(key, keys_wanted);
      break;
    default:
      break;  // the wake-up events only end the wait; the signals are read afterwards
  }
}

void WindowHost::TakeEvents(bool keys_wanted) {
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) Handle(event, keys_wanted);
}

void WindowHost::PressKey(const console::KeyText& key, bool keys_wanted) {
  if (!keys_wanted || keyboard_ == nullptr) return;
  keyboard_->Press(key);  // lost when the keyboard is full
  key_pressed_ = true;
}

void WindowHost::HandleSignals() {
  const hosts::posix::SignalNotes notes = TakeSignals();
  if (notes.suspend && !EndRequests().Pending()) StopProcess();  // until the shell continues it
}

void WindowHost::TakeInput() {
  HandleSignals();
  TakeEvents(true);
  // Checked after the events, so a window closed in this very batch already throws here.
  EndRequests().ThrowIfPending();
}

// --- time ---------------------------------------------------------------------------------

void WindowHost::WaitUntil(console::Nanos deadline, WaitFor why) {
  const bool for_key = why == WaitFor::kKey;
  key_pressed_ = false;
  for (;;) {
    HandleSignals();
    TakeEvents(true);
    EndRequests().ThrowIfPending();
    if (for_key && key_pressed_) return;
    const console::Nanos now = Now();
    if (NextToggle(now) && hosts::pc_display::BlinkPhaseAt(now) != drawn_phase_)
      DrawText(*text_, console::ScreenDamage());
    if (now >= deadline) return;
    const auto toggle = NextToggle(now);
    const console::Nanos wake = toggle ? std::min(deadline, *toggle) : deadline;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, WaitMilliseconds(wake - now)) != 0) Handle(event, true);
  }
}

// --- programs and the rest ----------------------------------------------------------------

bool WindowHost::RunProgram(const std::vector<std::string>& argv) {
  const auto command =
      window::TerminalCommand(argv, kHelpTerminalTitle, window::HasOwnTerminal(), window::OnPath);
  if (!command) {
    Note(
        "Help needs a terminal: start the game from one, or install xterm for a window of its "
        "own");
    return false;
  }
  view_.SetTitle(kHelpTitle);
  hosts::posix::ProgramEnd end;  // written by the runner alone until it has ended
  const Uint32 done_event = wake_event_;
  std::thread runner([this, &end, &command, done_event] {
    end = RunAndWaitFor(*command, false);
    SDL_Event event{};
    event.type = done_event;
    event.user.code = kProgramEnded;
    SDL_PushEvent(&event);
  });
  // The window keeps drawing while the program runs; keys typed into it go nowhere, and a
  // request to end waits until the program has ended.
  for (;;) {
    SDL_Event event;
    if (SDL_WaitEvent(&event) == 0) break;  // cannot wait: just wait for the program
    if (event.type == wake_event_ && event.user.code == kProgramEnded) break;
    Handle(event, false);
    TakeSignals();  // a request to end is kept for after the program
  }
  runner.join();
  view_.SetTitle(kTitle);
  return NoteHowItEnded(*command, end);
}

}  // namespace hosts::window
